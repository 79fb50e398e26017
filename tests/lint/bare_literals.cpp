// Fails when a source file holds a floating literal without the _sp suffix
// outside comments, string and character literals: every constant of the
// analysis is a single-precision literal widened to double.
//
// usage: korvu_literal_check FOLDER...   (scans *.cpp and *.h below each)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One literal to report: the line, counted from 1, on which it starts and its full spelling,
// suffix included.
struct finding {
  int line;
  std::string literal;
};

bool is_identifier_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The size test must come first: for a text shorter than the tail the unsigned subtraction would
// wrap and compare would throw.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A preprocessing number is a floating literal when it has a point or an
// exponent (e/E for decimal, p/P for hexadecimal).
bool is_floating(const std::string& number) {
  // In hexadecimal, e is a digit, so 0x1E is an integer and only a point or a p exponent makes the
  // number floating.
  const bool hex = number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
  std::string body = number;
  // Cutting at the first underscore keeps the letters of a user-defined suffix from being taken
  // for an exponent. 12_sp is reduced to 12 and is no floating literal, while 1.0E-6_sp is reduced
  // to 1.0E-6 and is one.
  const std::size_t suffix = body.find('_');
  if (suffix != std::string::npos) body.resize(suffix);
  if (body.find('.') != std::string::npos) return true;
  if (hex) return body.find_first_of("pP") != std::string::npos;
  return body.find_first_of("eE") != std::string::npos;
}

// Walks the text once, choosing a branch by the character at i; each branch skips a whole comment,
// literal, word or number, so that nothing inside it is looked at again as code.
std::vector<finding> scan(const std::string& text) {
  std::vector<finding> found;
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // The only place where i moves, so line stays right across block comments and raw strings.
  // Targets past the end are clamped, which lets callers pass j + 1 unchecked.
  auto advance = [&](std::size_t to) {
    for (; i < to && i < n; ++i)
      if (text[i] == '\n') ++line;
  };
  while (i < n) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      const std::size_t end = text.find('\n', i);
      advance(end == std::string::npos ? n : end);
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      advance(end == std::string::npos ? n : end + 2);
    } else if (c == '"' || c == '\'') {
      // A backslash takes the next character with it, so an escaped quote doesn't end the literal.
      // An unclosed literal ends at its line break.
      std::size_t j = i + 1;
      while (j < n && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      advance(j + 1);
    } else if (is_identifier_char(c) && !std::isdigit(static_cast<unsigned char>(c))) {
      // Words are taken whole, so the digits in a name such as x1e5 never start a number.
      std::size_t j = i;
      while (j < n && is_identifier_char(text[j])) ++j;
      const std::string word = text.substr(i, j - i);
      if (j < n && text[j] == '"' &&
          (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        // Raw string: R"delim( ... )delim"
        const std::size_t open = text.find('(', j);
        if (open == std::string::npos) {
          advance(n);
        } else {
          // The raw string ends only at its own delimiter: R"ab( gives the closing text )ab", and
          // quotes or digits before that are skipped.
          std::string close(1, ')');
          close.append(text, j + 1, open - j - 1);
          close.push_back('"');
          const std::size_t end = text.find(close, open);
          advance(end == std::string::npos ? n : end + close.size());
        }
      } else {
        advance(j);
      }
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      std::size_t j = i;
      while (j < n) {
        const char d = text[j];
        // A sign belongs to the number only right after an exponent letter: 1.0E-6_sp is one
        // number, but 1.0-x stops at the minus.
        if ((d == '+' || d == '-') && j > i &&
            std::string("eEpP").find(text[j - 1]) != std::string::npos) {
          ++j;
        } else if (is_identifier_char(d) || d == '.' ||
                   (d == '\'' && j + 1 < n && is_identifier_char(text[j + 1]))) {
          ++j;
        } else {
          break;
        }
      }
      const std::string number = text.substr(i, j - i);
      if (is_floating(number) && !ends_with(number, "_sp")) found.push_back({line, number});
      advance(j);
    } else {
      advance(i + 1);
    }
  }
  return found;
}

}  // namespace

// Exits with 0 when nothing is found, 1 when there are findings and 2 for wrong arguments. Folders
// are checked while the list is built, so a wrong one ends the run before any file is scanned.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: korvu_literal_check FOLDER...\n", stderr);
    return 2;
  }
  std::vector<fs::path> files;
  for (int a = 1; a < argc; ++a) {
    if (!fs::is_directory(argv[a])) {
      std::fprintf(stderr, "korvu_literal_check: %s is not a folder\n", argv[a]);
      return 2;
    }
    for (const auto& entry : fs::recursive_directory_iterator(argv[a])) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
  }
  // Directory iteration has no specified order; sorting makes the report repeatable.
  std::sort(files.begin(), files.end());
  int count = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const finding& f : scan(text)) {
      std::printf("%s:%d: bare decimal literal %s (write it with _sp)\n", file.string().c_str(),
                  f.line, f.literal.c_str());
      ++count;
    }
  }
  if (count > 0) {
    std::printf("%d bare decimal literal(s) in %zu file(s) scanned\n", count, files.size());
    return 1;
  }
  std::printf("no bare decimal literal in %zu file(s)\n", files.size());
  return 0;
}
