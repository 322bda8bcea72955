// An object that a test preloads into a program to see it run out of memory.
// Allocations are counted from the start of main (those of the static data
// before it are not: the program cannot answer a failure there). The one
// whose number (counted from 1) the file "fail_allocation" of the working
// folder gives throws std::bad_alloc, as an exhausted heap makes it; every
// other allocation is served. At the end the number of allocations made
// since main began is written to the file "allocations", so that a test can
// first count a run's allocations and then fail each in turn.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

unsigned long long g_count = 0;
unsigned long long g_fail_at = 0;  // 0: none
bool g_counting = false;

using Main = int (*)(int, char**, char**);
Main g_main = nullptr;

void read_failing_allocation() {
  if (std::FILE* f = std::fopen("fail_allocation", "r")) {
    if (std::fscanf(f, "%llu", &g_fail_at) != 1) g_fail_at = 0;
    std::fclose(f);
  }
}

// The program's main, counted: the static data of the program is made
// before it is called.
int counted_main(int argc, char** argv, char** env) {
  read_failing_allocation();
  g_counting = true;
  return g_main(argc, argv, env);
}

__attribute__((destructor)) void write_count() {
  g_counting = false;
  const int fd = ::open("allocations", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%llu\n", g_count);
  if (n > 0 && ::write(fd, text, static_cast<std::size_t>(n)) < 0) {
    // Nothing to do: the test then finds no count.
  }
  ::close(fd);
}

}  // namespace

// The C library's start of a program, which calls main once the static data
// is made: it is handed the counted main in its place.
extern "C" int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end) {
  using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  const auto start = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "__libc_start_main"));
  g_main = main;
  return start(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}

void* operator new(std::size_t size) {
  if (g_counting && ++g_count == g_fail_at) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
