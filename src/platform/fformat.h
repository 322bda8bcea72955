// Fortran-style formatted input and output.
//
// Output: a format string such as "(1X,'T =',F8.3,2X,5(ES12.5,2X))" is parsed
// once (parsed formats are cached by their text) and applied to a list of
// items. The records agree character for character with what the GNU Fortran
// run-time library writes for REAL(16) and INTEGER(8) items.
//
//   fort::write(nUnit_Rs1, "(1X,'Problem ',I5)", iProblem);
//   std::string s = fort::format("(F8.3)", t);
//   fort::write_internal(line, "(A,I3.3)", "x", n);        // internal write
//   fort::write(u, "(5(ES12.5,2X))", fort::seq(&X(1), n));   // an implied loop
//
// Input: formatted reads with the same descriptors, and list-directed reads
// (values separated by blanks or commas, r*v, a slash ends the list). Reads
// return the status of the read (0, -1 at the end, > 0 for an error) instead of
// failing.
//
//   int st = fort::read_internal(field, "(I3)", n);
//   int st = fort::read_list(text, i, x, name);
//
// Reads follow the same run-time library, which the tests compare them with
// over a generated table of fields, positions, records and free-form lines
// (value bit for bit, status by its class): a field of width 0 is an error; a
// field of a sign and a point or an exponent without digits ("-.", "-e5")
// reads as a zero of that sign; an exponent that reaches 10000 in magnitude
// once the implied decimals and the scale factor are counted is an error; X,
// TR and T stop at the end of the record; a read from a unit ends a numeric or
// logical field at a comma.
//
// Departures kept on purpose (each pinned by a test):
// - An item that does not match its descriptor (a number under A or L, a
//   truth value under A) is refused with status 5006 and left unchanged; the
//   library copies the field's bytes into it or stores a truth value in it.
// - A repeated free-form value r*c whose items are of different types is read
//   again for each item's type; the library stops with an error at the first
//   item of another type.
// - ENw.d with 32 or more significant digits writes the correctly rounded
//   digits; the library's digits there are not always correctly rounded.
// - In a free-form read a slash that begins a later record ends the list,
//   whatever follows it; the library reads a value that follows the slash
//   directly ("/5" gives 5) or fails on it ("/x").
// - A free-form repeat count is digits only: ".*3" or "-*3" is an error; the
//   library reads such a text as a repeated value.
// - In a file, a move back (TL, T) after X, TR or T went past the end of the
//   record counts from the record's end, as in an internal file; the library
//   then reads blanks, or characters of the next record.
//
// Items of an output list: integers (any integral type, written as 64-bit),
// `real`, `bool` (a truth value), texts (std::string_view, std::string, const
// char*, FChar<N>), and sequences made with fort::seq or whole arrays (FRef,
// FArray, FixedArray: every element in storage order). `double` is refused at
// compile time: every real of the program is binary128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/farray.h"
#include "platform/ftext.h"
#include "platform/real.h"

namespace fort {

// ------------------------------------------------------------ list items
enum class ItemKind : unsigned char { Int, Real, Logical, Text };

// A sequence of n elements at p, p + stride, ... (stride in elements).
template <class T>
struct Seq {
  T* p;
  int64 n;
  int64 stride;
};
template <class T>
inline Seq<T> seq(T* p, int64 n, int64 stride = 1) {
  return Seq<T>{p, n, stride};
}

// One output item: a scalar, or a sequence of scalars of one kind.
struct OutItem {
  ItemKind kind;
  bool sequence = false;
  int64 i = 0;
  real r = 0;
  bool l = false;
  const char* text = nullptr;   // text of a scalar item, or first text of a sequence
  std::size_t len = 0;          // text length (each element of a text sequence)
  const void* p = nullptr;      // first element of a sequence
  int64 n = 0;                  // element count of a sequence
  std::ptrdiff_t step = 0;      // distance in bytes between elements of a sequence
  unsigned char int_size = 8;   // bytes of each integer element of a sequence
  bool int_unsigned = false;    // integer elements of an unsigned type
};

// One input target: a scalar variable, or a sequence of them.
struct InItem {
  ItemKind kind;
  void* p = nullptr;            // first (or only) element
  int64 n = 1;
  std::ptrdiff_t step = 0;      // distance in bytes between elements
  std::size_t len = 0;          // length of a text target (Fortran CHARACTER(len))
  bool int32 = false;           // an int target (written as int, not int64)
};

namespace detail {

template <class T>
inline constexpr bool is_text_v = std::is_convertible_v<const T&, std::string_view>;

template <class T>
OutItem out_item(const T& v) {
  OutItem it{};
  using U = std::remove_cv_t<T>;
  static_assert(!std::is_same_v<U, double> && !std::is_same_v<U, float> && !std::is_same_v<U, long double>,
                "reals of the program are binary128: convert explicitly");
  if constexpr (std::is_same_v<U, bool>) {
    it.kind = ItemKind::Logical;
    it.l = v;
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, char>) {
    it.kind = ItemKind::Int;
    it.i = static_cast<int64>(v);
  } else if constexpr (std::is_same_v<U, real>) {
    it.kind = ItemKind::Real;
    it.r = v;
  } else if constexpr (std::is_same_v<U, char>) {
    it.kind = ItemKind::Text;
    it.text = &v;
    it.len = 1;
  } else if constexpr (is_text_v<U>) {
    std::string_view s(v);
    it.kind = ItemKind::Text;
    it.text = s.data();
    it.len = s.size();
  } else {
    static_assert(sizeof(U) == 0, "unsupported output item");
  }
  return it;
}

template <class T>
inline constexpr bool is_fchar_v = false;
template <std::size_t N>
inline constexpr bool is_fchar_v<FChar<N>> = true;

template <class T>
OutItem out_seq(const T* p, int64 n, int64 stride) {
  static_assert(!is_text_v<T> || is_fchar_v<T> || std::is_same_v<T, char>,
                "a sequence of texts must have a fixed length (FChar<N>)");
  OutItem it = out_item(*reinterpret_cast<const T*>(p));  // kind (and text length) from the element type
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
    static_assert(sizeof(T) <= 8, "integers of at most 64 bits");
    it.int_size = static_cast<unsigned char>(sizeof(T));
    it.int_unsigned = std::is_unsigned_v<T>;
  }
  it.sequence = true;
  it.p = p;
  it.n = n;
  it.step = static_cast<std::ptrdiff_t>(stride) * static_cast<std::ptrdiff_t>(sizeof(T));
  return it;
}

template <class T>
OutItem out_item(const Seq<T>& s) {
  if (s.n <= 0) {
    OutItem it{};
    it.kind = ItemKind::Int;
    it.sequence = true;
    it.n = 0;
    return it;
  }
  return out_seq(static_cast<const std::remove_cv_t<T>*>(s.p), s.n, s.stride);
}
template <class T, int R>
OutItem out_item(const FRef<T, R>& a) {
  return out_item(Seq<const T>{a.data(), a.size(), 1});
}
template <class T, int R>
OutItem out_item(const FArray<T, R>& a) {
  return out_item(static_cast<const FRef<T, R>&>(a));
}
template <class T, int64... B>
OutItem out_item(const FixedArray<T, B...>& a) {
  return out_item(static_cast<const FRef<T, static_cast<int>(sizeof...(B) / 2)>&>(a));
}

template <class T>
InItem in_item(T& v) {
  InItem it{};
  using U = std::remove_cv_t<T>;
  static_assert(!std::is_const_v<T>, "an input target must be writable");
  static_assert(!std::is_same_v<U, double> && !std::is_same_v<U, float>, "reals of the program are binary128");
  it.p = &v;
  if constexpr (std::is_same_v<U, bool>) {
    it.kind = ItemKind::Logical;
  } else if constexpr (std::is_same_v<U, int64>) {
    it.kind = ItemKind::Int;
  } else if constexpr (std::is_same_v<U, int>) {
    it.kind = ItemKind::Int;
    it.int32 = true;
  } else if constexpr (std::is_same_v<U, real>) {
    it.kind = ItemKind::Real;
  } else if constexpr (std::is_same_v<U, std::string>) {
    // A std::string target is a text of its current length.
    it.kind = ItemKind::Text;
    it.p = v.data();
    it.len = v.size();
  } else {
    static_assert(sizeof(U) == 0, "unsupported input target");
  }
  return it;
}
template <std::size_t N>
InItem in_item(FChar<N>& v) {
  InItem it{};
  it.kind = ItemKind::Text;
  it.p = v.data();
  it.len = N;
  return it;
}
template <class T>
InItem in_item(Seq<T> s) {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, std::string>, "a sequence of texts must have a fixed length (FChar<N>)");
  InItem it = in_item(*s.p);
  it.n = s.n;
  it.step = static_cast<std::ptrdiff_t>(s.stride) * static_cast<std::ptrdiff_t>(sizeof(T));
  return it;
}
template <class T, int R>
InItem in_item(const FRef<T, R>& a) {
  return in_item(Seq<T>{a.data(), a.size(), 1});
}
template <class T, int R>
InItem in_item(FArray<T, R>& a) {
  return in_item(static_cast<const FRef<T, R>&>(a));
}

}  // namespace detail

// ------------------------------------------------------------ output, engine entries
// The records that `fmt` produces for `items` (one or more).
std::vector<std::string> format_items(std::string_view fmt, std::span<const OutItem> items);
// Appends the records to `out` (reused buffers keep inner loops free of allocation).
void format_items_into(std::vector<std::string>& out, std::string_view fmt, std::span<const OutItem> items);
// Writes the records to a unit; returns the status of the first failed record (0 if none).
int write_items(int64 unit, std::string_view fmt, std::span<const OutItem> items);
// List-directed output ("write(u, *)"), as the GNU Fortran run-time library lays it out.
std::vector<std::string> list_items(std::span<const OutItem> items);
int write_list_items(int64 unit, std::span<const OutItem> items);

// ------------------------------------------------------------ output, typed front ends
template <class... A>
std::vector<std::string> format_records(std::string_view fmt, const A&... a) {
  const OutItem items[sizeof...(A) + 1] = {detail::out_item(a)..., OutItem{}};
  return format_items(fmt, std::span<const OutItem>(items, sizeof...(A)));
}

// One record; a format that makes several gives them joined with '\n'.
template <class... A>
std::string format(std::string_view fmt, const A&... a) {
  std::vector<std::string> recs = format_records(fmt, a...);
  std::string s;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    if (k) s += '\n';
    s += recs[k];
  }
  return s;
}

// Writes to a unit. A write that fails (a record too long for the unit, a full
// disk) ends the run with a message that names the unit and the status.
template <class... A>
void write(int64 unit, std::string_view fmt, const A&... a);

// Writes to a unit and returns the status (0, or > 0) instead of stopping.
template <class... A>
int write_stat(int64 unit, std::string_view fmt, const A&... a) {
  const OutItem items[sizeof...(A) + 1] = {detail::out_item(a)..., OutItem{}};
  return write_items(unit, fmt, std::span<const OutItem>(items, sizeof...(A)));
}

// List-directed write to a unit.
template <class... A>
int write_list(int64 unit, const A&... a) {
  const OutItem items[sizeof...(A) + 1] = {detail::out_item(a)..., OutItem{}};
  return write_list_items(unit, std::span<const OutItem>(items, sizeof...(A)));
}

// Internal write: the text is blank-filled and the record written from its
// first column. Returns the status: a record longer than the text, or a format
// that asks for a second record, gives an error status and leaves what fitted
// (-2 and -1, the run-time library's statuses; 5006 for a bad format or an
// item its descriptor cannot edit).
int write_internal_items(char* buf, std::size_t len, std::string_view fmt, std::span<const OutItem> items);
template <class... A>
int write_internal(std::string& buf, std::string_view fmt, const A&... a) {
  const OutItem items[sizeof...(A) + 1] = {detail::out_item(a)..., OutItem{}};
  return write_internal_items(buf.data(), buf.size(), fmt, std::span<const OutItem>(items, sizeof...(A)));
}
template <std::size_t N, class... A>
int write_internal(FChar<N>& buf, std::string_view fmt, const A&... a) {
  const OutItem items[sizeof...(A) + 1] = {detail::out_item(a)..., OutItem{}};
  return write_internal_items(buf.data(), N, fmt, std::span<const OutItem>(items, sizeof...(A)));
}

// Ends the run after a failed write: a message naming the file (on the error
// unit, or on standard error when that is the file), then the stop.
[[noreturn]] void write_failed(int64 unit, int status);

template <class... A>
void write(int64 unit, std::string_view fmt, const A&... a) {
  int st = write_stat(unit, fmt, a...);
  if (st != 0) write_failed(unit, st);
}

// ------------------------------------------------------------ input
// Formatted read of one or more records of `text` (records separated by '\n').
int read_items(std::string_view text, std::string_view fmt, std::span<const InItem> items);
// Formatted read from a unit (as many records as the format asks for).
int read_unit_items(int64 unit, std::string_view fmt, std::span<const InItem> items);
// List-directed read from a text or from a unit.
int read_list_items(std::string_view text, std::span<const InItem> items);
int read_list_unit_items(int64 unit, std::span<const InItem> items);

template <class... A>
int read_internal(std::string_view text, std::string_view fmt, A&&... a) {
  const InItem items[sizeof...(A) + 1] = {detail::in_item(a)..., InItem{}};
  return read_items(text, fmt, std::span<const InItem>(items, sizeof...(A)));
}
template <class... A>
int read_unit(int64 unit, std::string_view fmt, A&&... a) {
  const InItem items[sizeof...(A) + 1] = {detail::in_item(a)..., InItem{}};
  return read_unit_items(unit, fmt, std::span<const InItem>(items, sizeof...(A)));
}
template <class... A>
int read_list(std::string_view text, A&&... a) {
  const InItem items[sizeof...(A) + 1] = {detail::in_item(a)..., InItem{}};
  return read_list_items(text, std::span<const InItem>(items, sizeof...(A)));
}
template <class... A>
int read_list_unit(int64 unit, A&&... a) {
  const InItem items[sizeof...(A) + 1] = {detail::in_item(a)..., InItem{}};
  return read_list_unit_items(unit, std::span<const InItem>(items, sizeof...(A)));
}

}  // namespace fort
