#pragma once
// A record layout, turned into the steps that write it once, when the
// program is compiled: a layout declared as
//   constexpr record_layout row_layout{"(11X, F7.2, 6X, F8.1)"};
// or a layout text handed where a record_layout is expected is parsed by the
// compiler, and a malformed layout does not compile (the error names
// layout_is_malformed and says what is wrong). The text stays as written, so
// that it reads like the notation of the report.
//
// The notation: nX and TRn (positioning), 'text' ('' for one quote), /, A,
// Aw, Iw, Iw.m, Fw.d, Ew.d, kEw.d (and k before any data descriptor), and
// k( ... ) groups; items are separated by commas, a slash needs none.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvu {

enum class layout_step_kind : std::uint8_t {
  text,         // quoted text: `width` characters of piece `piece` from `at`
  fill,         // k('c'): the character at `at`, `width` times
  end_record,   // a slash
  text_value,   // A (`width` 0: the value at its own length) or Aw
  integer,      // Iw.m
  fixed,        // Fw.d
  exponent,     // Ew.d
  group_begin,  // k( ... ): `width` = k
  group_end,    // `at` = index of its group_begin
};

struct layout_step {
  layout_step_kind kind;
  std::uint8_t piece;   // text and fill: the piece of the layout text they stand in
  std::uint8_t digits;  // Iw.m: m; Fw.d and Ew.d: d
  std::uint16_t skip;   // columns to move right before the step (nX, TRn before it)
  std::uint16_t width;  // columns of a field, characters of a text, count of a fill or group
  std::uint16_t at;     // text and fill: first character in the piece; group_end: see above
};

// Called where a layout cannot be parsed: at compile time this call is what
// stops the compilation; at run time it throws std::logic_error naming the
// layout, the column and `what`.
[[noreturn]] void layout_is_malformed(std::string_view first, std::string_view middle,
                                      std::string_view last, std::size_t column, const char* what);

class record_layout {
 public:
  static constexpr std::size_t max_steps = 48;
  static constexpr std::size_t max_pieces = 3;
  static constexpr int max_group_depth = 4;

  template <std::size_t N>
  consteval record_layout(const char (&text)[N])  // NOLINT: implicit by design
      : record_layout(std::string_view(text, N - 1)) {}
  consteval record_layout(std::string_view text)  // NOLINT: implicit by design
      : record_layout(parsed, text, {}, {}) {}
  // A layout written as consecutive pieces (a common start and end around
  // records that vary); quoted texts stay within one piece.
  consteval record_layout(std::string_view first, std::string_view middle, std::string_view last)
      : record_layout(parsed, first, middle, last) {}

  // The same parse at run time (tests; layouts that exist only as data).
  static record_layout from_text(std::string_view text) { return {parsed, text, {}, {}}; }

  constexpr std::span<const layout_step> steps() const { return {steps_, step_count_}; }
  constexpr std::string_view piece(std::size_t i) const { return pieces_[i]; }
  // The whole layout text, for messages.
  std::string text() const;

 private:
  struct parse_tag {};
  static constexpr parse_tag parsed{};
  friend class layout_parser;

  constexpr record_layout(parse_tag, std::string_view first, std::string_view middle,
                          std::string_view last);

  std::string_view pieces_[max_pieces]{};
  std::size_t step_count_ = 0;
  layout_step steps_[max_steps]{};
};

// The parser behind record_layout's constructors; constexpr, so that the
// same code runs in the compiler and in tests.
class layout_parser {
 public:
  constexpr explicit layout_parser(record_layout& out) : out_(out) {
    for (std::size_t i = 0; i < record_layout::max_pieces; ++i) size_ += out.pieces_[i].size();
  }

  constexpr void parse() {
    skip_blanks();
    if (!take('(')) fail("a layout starts with '('");
    parse_list(0);
    if (!take(')')) fail("')' expected");
    skip_blanks();
    if (p_ != size_) fail("text after the closing ')'");
  }

 private:
  // Does not return: at run time layout_is_malformed throws, and in the
  // compiler the call ends the compilation. (The test keeps the function
  // one that the compiler accepts as constexpr.)
  constexpr void fail(const char* what) const {
    if (what != nullptr) {
      layout_is_malformed(out_.pieces_[0], out_.pieces_[1], out_.pieces_[2], p_ + 1, what);
    }
  }

  // The character at position i of the pieces taken as one text, and the
  // piece and offset of that position.
  constexpr char at(std::size_t i) const {
    for (const std::string_view piece : out_.pieces_) {
      if (i < piece.size()) return piece[i];
      i -= piece.size();
    }
    return '\0';
  }
  struct place {
    std::size_t piece;
    std::size_t offset;
  };
  constexpr place place_of(std::size_t i) const {
    std::size_t piece = 0;
    while (piece + 1 < record_layout::max_pieces && i >= out_.pieces_[piece].size()) {
      i -= out_.pieces_[piece].size();
      ++piece;
    }
    return {piece, i};
  }

  constexpr bool at_end() const { return p_ >= size_; }
  constexpr char peek() const { return at_end() ? '\0' : at(p_); }
  constexpr bool take(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  constexpr void skip_blanks() {
    while (!at_end() && at(p_) == ' ') ++p_;
  }
  static constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static constexpr bool is_data_letter(char c) {
    return c == 'A' || c == 'I' || c == 'F' || c == 'E';
  }

  // A number of digits, or -1 when there is none.
  constexpr int number() {
    if (!is_digit(peek())) return -1;
    int value = 0;
    while (is_digit(peek())) {
      value = value * 10 + (at(p_++) - '0');
      if (value > 9999) fail("number too large");
    }
    return value;
  }
  constexpr int required_number(const char* what) {
    const int n = number();
    if (n < 0) fail(what);
    return n;
  }

  // A new step, carrying the positioning that stands before it.
  constexpr layout_step& add(layout_step_kind kind) {
    if (out_.step_count_ == record_layout::max_steps) fail("more steps than a layout can hold");
    layout_step& step = out_.steps_[out_.step_count_++];
    step = layout_step{kind, 0, 0, static_cast<std::uint16_t>(pending_skip_), 0, 0};
    pending_skip_ = 0;
    return step;
  }

  // Items up to (not including) the ')' that closes the list. Items are
  // separated by commas; a slash needs no comma on either side.
  constexpr void parse_list(int depth) {
    bool need_item = false;  // after a comma
    bool any = false;
    for (;;) {
      skip_blanks();
      if (at_end() || peek() == ')') {
        if (need_item) fail("an item expected after ','");
        if (depth > 0 && !any) fail("an empty group");
        return;
      }
      const bool was_slash = parse_item(depth);
      any = true;
      skip_blanks();
      if (take(',')) {
        need_item = true;
      } else if (was_slash || peek() == '/' || peek() == ')' || at_end()) {
        need_item = false;
      } else {
        fail("',' expected between items");
      }
    }
  }

  // One item; true for a slash.
  constexpr bool parse_item(int depth) {
    if (take('/')) {
      pending_skip_ = 0;  // positioning alone adds nothing to the end of a record
      add(layout_step_kind::end_record);
      return true;
    }
    if (take('\'')) {
      quoted_text();
      return false;
    }
    const int count = number();
    if (count == 0) fail("a count of 0");
    if (count > 0) {
      if (take('X')) {
        move(count);
      } else if (take('(')) {
        group(count, depth);
      } else if (is_data_letter(peek())) {
        data_descriptor(count);
      } else {
        fail("X, '(' or a data descriptor expected after a count");
      }
      return false;
    }
    if (take('T')) {
      if (!take('R')) fail("TRn expected");
      const int n = required_number("a column count");
      if (n == 0) fail("TR0");
      move(n);
    } else if (take('(')) {
      group(1, depth);
    } else if (is_data_letter(peek())) {
      data_descriptor(1);
    } else {
      fail("unknown item");
    }
    return false;
  }

  constexpr void move(int columns) {
    pending_skip_ += columns;
    if (pending_skip_ > 0xFFFF) fail("positioning too far");
  }

  // 'text': one text step per run of characters; a doubled quote ends a run
  // with its first quote, so that '' writes one quote.
  constexpr void quoted_text() {
    bool first = true;
    for (;;) {
      const std::size_t start = p_;
      while (!at_end() && at(p_) != '\'') ++p_;
      if (at_end()) fail("unterminated quoted text");
      if (p_ + 1 < size_ && at(p_ + 1) == '\'') {
        add_text(start, p_ + 1 - start);
        p_ += 2;
      } else {
        // An empty text still counts as written (the positioning before it).
        if (first || p_ > start) add_text(start, p_ - start);
        ++p_;
        return;
      }
      first = false;
    }
  }

  constexpr void add_text(std::size_t start, std::size_t length) {
    const place from = place_of(start);
    if (length > 0 && place_of(start + length - 1).piece != from.piece) {
      fail("quoted text across two pieces of a layout");
    }
    if (length > 0xFFFF || from.offset > 0xFFFF) fail("quoted text too long");
    layout_step& step = add(layout_step_kind::text);
    step.piece = static_cast<std::uint8_t>(from.piece);
    step.at = static_cast<std::uint16_t>(from.offset);
    step.width = static_cast<std::uint16_t>(length);
  }

  // k( ... ): a group of one character is a fill; any other a loop.
  constexpr void group(int count, int depth) {
    if (depth + 1 > record_layout::max_group_depth) fail("groups nested too deep");
    const std::size_t begin = out_.step_count_;
    add(layout_step_kind::group_begin).width = static_cast<std::uint16_t>(count);
    parse_list(depth + 1);
    if (!take(')')) fail("')' expected to close the group");
    layout_step* steps = out_.steps_;
    if (out_.step_count_ == begin + 2 && pending_skip_ == 0 &&
        steps[begin + 1].kind == layout_step_kind::text && steps[begin + 1].width == 1 &&
        steps[begin + 1].skip == 0) {
      steps[begin].kind = layout_step_kind::fill;
      steps[begin].piece = steps[begin + 1].piece;
      steps[begin].at = steps[begin + 1].at;
      out_.step_count_ = begin + 1;
      return;
    }
    add(layout_step_kind::group_end).at = static_cast<std::uint16_t>(begin);
  }

  // A, Aw, Iw, Iw.m, Fw.d, Ew.d, `count` times.
  constexpr void data_descriptor(int count) {
    const char letter = at(p_++);
    layout_step step{layout_step_kind::text_value, 0, 0, 0, 0, 0};
    if (letter == 'A') {
      const int w = number();
      if (w == 0) fail("A0");
      step.width = static_cast<std::uint16_t>(w < 0 ? 0 : w);
    } else {
      const int w = required_number("a field width");
      if (w == 0) fail("a field width of 0");
      step.width = static_cast<std::uint16_t>(w);
      if (letter == 'I') {
        step.kind = layout_step_kind::integer;
        int m = 1;
        if (take('.')) m = required_number("the minimum digits of Iw.m");
        if (m > w) fail("Iw.m with m greater than w");
        step.digits = static_cast<std::uint8_t>(m);
      } else {
        step.kind = letter == 'F' ? layout_step_kind::fixed : layout_step_kind::exponent;
        if (!take('.')) fail("'.' and the number of digits expected");
        const int d = required_number("the number of digits");
        if (step.kind == layout_step_kind::exponent && d == 0) fail("Ew.0");
        if (d > 255) fail("more than 255 digits");
        step.digits = static_cast<std::uint8_t>(d);
      }
    }
    // Short repeats are written out; longer ones loop.
    const bool loop = count > 8;
    std::size_t begin = out_.step_count_;
    if (loop) add(layout_step_kind::group_begin).width = static_cast<std::uint16_t>(count);
    for (int k = 0; k < (loop ? 1 : count); ++k) {
      layout_step& added = add(step.kind);
      const std::uint16_t skip = added.skip;
      added = step;
      added.skip = skip;
    }
    if (loop) add(layout_step_kind::group_end).at = static_cast<std::uint16_t>(begin);
  }

  record_layout& out_;
  std::size_t size_ = 0;
  std::size_t p_ = 0;
  int pending_skip_ = 0;
};

constexpr record_layout::record_layout(parse_tag, std::string_view first, std::string_view middle,
                                       std::string_view last)
    : pieces_{first, middle, last} {
  layout_parser(*this).parse();
}

}  // namespace korvu
