// README.md and the pages of docs/ hold together: every page of docs/ is
// linked from the README, and every relative link of the README and of the
// pages leads to a file, and to a heading of it where the link names one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "examples/examples_support.h"

namespace {

using namespace examples_test;

struct Link {
  std::string target;
  std::size_t line;  // of the paragraph that holds it, 1 on
};

bool blank(const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; }

// The text of a line outside its backquoted spans (each span made a blank).
std::string outside_code(const std::string& l) {
  std::string out;
  bool code = false;
  for (char c : l) {
    if (c == '`') {
      code = !code;
      out += ' ';
    } else if (!code) {
      out += c;
    }
  }
  return out;
}

// The lines of a markdown page with its code blocks (lines indented by four
// blanks after a blank line or another such line) made empty.
Records without_code_blocks(const Records& page) {
  Records out = page;
  bool code = false;
  for (std::size_t k = 0; k < out.size(); ++k) {
    const bool indented = out[k].rfind("    ", 0) == 0;
    code = indented && (code || k == 0 || blank(page[k - 1]));
    if (code) out[k].clear();
  }
  return out;
}

// The links [text](target) of a page outside code, found in each paragraph
// (its lines joined), so that a link text may run over a line break.
std::vector<Link> links_of(const Records& page) {
  const Records text = without_code_blocks(page);
  std::vector<Link> links;
  for (std::size_t k = 0; k < text.size();) {
    if (blank(text[k])) {
      ++k;
      continue;
    }
    const std::size_t first = k;
    std::string paragraph;
    for (; k < text.size() && !blank(text[k]); ++k) paragraph += outside_code(text[k]) + " ";
    for (std::size_t at = 0; (at = paragraph.find("](", at)) != std::string::npos; at += 2) {
      const std::size_t end = paragraph.find(')', at + 2);
      if (end == std::string::npos) break;
      links.push_back({paragraph.substr(at + 2, end - at - 2), first + 1});
    }
  }
  return links;
}

// The anchors of a page's headings as the usual renderers make them: lower
// case; letters, digits, '-' and '_' kept, each blank a '-', all else
// dropped; the second of two equal headings gets "-1", the third "-2".
std::set<std::string> anchors_of(const Records& page) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  for (const std::string& l : without_code_blocks(page)) {
    const std::size_t hashes = l.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string::npos || l[hashes] != ' ') continue;
    std::string slug;
    for (unsigned char c : l.substr(hashes + 1)) {
      if (std::isalnum(c) || c == '-' || c == '_' || c >= 128) slug += static_cast<char>(std::tolower(c));
      else if (c == ' ') slug += '-';
    }
    while (!slug.empty() && slug.front() == '-') slug.erase(0, 1);
    const int n = seen[slug]++;
    anchors.insert(n == 0 ? slug : slug + "-" + std::to_string(n));
  }
  return anchors;
}

// What is wrong with the documentation of the source tree at `root`: a page
// of docs/ that README.md does not link, a relative link to no file, a link
// to a heading its page does not have.
std::vector<std::string> faults(const fs::path& root) {
  std::vector<fs::path> pages = {root / "README.md"};
  std::set<fs::path> unlinked;
  if (fs::is_directory(root / "docs")) {
    for (const auto& e : fs::directory_iterator(root / "docs")) {
      if (e.path().extension() != ".md") continue;
      pages.push_back(e.path());
      unlinked.insert(e.path().lexically_normal());
    }
    std::sort(pages.begin() + 1, pages.end());
  }
  std::vector<std::string> found;
  for (const fs::path& page : pages) {
    const std::string name = page.lexically_relative(root).string();
    const Records text = eraz_test::read_lines(page.string());
    for (const Link& link : links_of(text)) {
      const std::string where = name + ":" + std::to_string(link.line) + ": (" + link.target + ") ";
      if (link.target.find("://") != std::string::npos || link.target.rfind("mailto:", 0) == 0) continue;
      const std::size_t hash = link.target.find('#');
      const std::string file = link.target.substr(0, hash);
      const fs::path to = file.empty() ? page : (page.parent_path() / file).lexically_normal();
      if (!fs::exists(to)) {
        found.push_back(where + "no such file");
        continue;
      }
      if (page == pages.front()) unlinked.erase(to);
      if (hash != std::string::npos && !anchors_of(eraz_test::read_lines(to.string())).contains(link.target.substr(hash + 1)))
        found.push_back(where + "no such heading");
    }
  }
  for (const fs::path& p : unlinked) found.push_back(p.lexically_relative(root).string() + " is not linked from README.md");
  return found;
}

TEST(ReadmeLinks, EveryPageIsLinkedAndEveryLinkLeadsToItsPlace) {
  EXPECT_EQ(faults(source("")), std::vector<std::string>{});
  // The pages the README's commands and tables moved to are among the pages.
  for (const char* page : {"docs/tables.md", "docs/web.md", "docs/library.md", "docs/organics.md", "docs/development.md"})
    EXPECT_TRUE(fs::exists(source(page))) << page;
}

// A small tree with one fault of each kind, and links that are sound: a link
// text over a line break, a heading with punctuation, a repeated heading, a
// link inside code (not a link), an address of another site.
TEST(ReadmeLinks, FindsAnUnlinkedPageAMissingFileAndAMissingHeading) {
  const fs::path root = eraz_test::fresh_folder("readme_links");
  fs::create_directories(root / "docs");
  eraz_test::write_file((root / "README.md").string(),
                        "# Top\n\n## Gases, the options 3 and 4\n\nSee [the\npage](docs/a.md#notes-1) and\n"
                        "[gases](#gases-the-options-3-and-4), [b](docs/gone.md),\n[c](docs/a.md#absent), "
                        "`[d](docs/code.md)` and [e](https://example.org/x.md).\n\n    [f](docs/block.md)\n");
  eraz_test::write_file((root / "docs" / "a.md").string(),
                        "# A\n\n## Notes\n\n## Notes\n\n[Back](../README.md#top), [self](#nothing)\n");
  eraz_test::write_file((root / "docs" / "unlinked.md").string(), "# Unlinked\n");
  EXPECT_EQ(faults(root), (std::vector<std::string>{"README.md:5: (docs/gone.md) no such file",
                                                    "README.md:5: (docs/a.md#absent) no such heading",
                                                    "docs/a.md:7: (#nothing) no such heading",
                                                    "docs/unlinked.md is not linked from README.md"}));
  fs::remove_all(root);
}

}  // namespace
