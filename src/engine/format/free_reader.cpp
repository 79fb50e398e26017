#include "engine/format/free_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/format/exact_powers_of_ten.h"

namespace korvu {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The bytes that end a value: blank, tab and comma, looked up by byte.
constexpr auto value_ends = [] {
  std::array<bool, 256> ends{};
  ends[' '] = ends['\t'] = ends[','] = true;
  return ends;
}();
bool ends_value(char c) { return value_ends[static_cast<unsigned char>(c)]; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The offending text as a message shows it: control bytes replaced, and cut
// when it is very long.
std::string shown(std::string_view text) {
  constexpr std::size_t longest = 40;
  std::string out;
  for (const char c : text.substr(0, longest)) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(byte < 32 || byte == 127 ? '?' : c);
  }
  if (text.size() > longest) out += "...";
  return out;
}

// The values of one record, one token at a time. Values are separated by
// blanks or tabs, or by one comma with or without blanks around it.
class record_tokens {
 public:
  explicit record_tokens(std::string_view record) : r_(record) {}

  // The next value; empty at the end of the record. `empty_value` is set
  // when two commas (or a comma at the start of the record) enclose nothing.
  std::string_view next(bool& empty_value) {
    empty_value = false;
    skip_blanks();
    if (p_ < r_.size() && r_[p_] == ',') {
      if (!after_value_) {
        empty_value = true;
        return {};
      }
      ++p_;
      skip_blanks();
      if (p_ < r_.size() && r_[p_] == ',') {
        empty_value = true;
        return {};
      }
    }
    const std::size_t start = p_;
    while (p_ < r_.size() && !ends_value(r_[p_])) ++p_;
    after_value_ = p_ > start;
    return r_.substr(start, p_ - start);
  }

 private:
  void skip_blanks() {
    while (p_ < r_.size() && is_blank(r_[p_])) ++p_;
  }

  std::string_view r_;
  std::size_t p_ = 0;
  bool after_value_ = false;
};

enum class parse_result { ok, malformed, out_of_range };

parse_result parse_integer(std::string_view token, int& value) {
  std::string_view digits = token;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (digits.empty()) return parse_result::malformed;
  for (const char c : digits) {
    if (!is_digit(c)) return parse_result::malformed;
  }
  // from_chars takes a minus but no plus sign.
  if (token[0] == '+') token.remove_prefix(1);
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  if (result.ec == std::errc::result_out_of_range) return parse_result::out_of_range;
  return result.ec == std::errc() ? parse_result::ok : parse_result::malformed;
}

// What the checks of a real token found: the digits of its mantissa as
// one integer and the power of ten that scales them, to build the value
// where they allow it and otherwise to hand the token to std::from_chars.
struct real_form {
  bool negative;                // a minus sign before the number
  std::uint64_t digits;         // the mantissa's digits as one integer, while at most 19
  int digit_count;              // digits of the mantissa, leading zeros included
  int fraction_digits;          // of them after the point
  long exponent;                // as written, held near 100000 at most
  std::size_t exponent_letter;  // position of E, e, D or d; 0 when there is none
};

// The digits from token[p] on into r.digits; the position after them.
// Beyond 19 digits the integer wraps, and only digit_count is used.
std::size_t take_digits(std::string_view token, std::size_t p, real_form& r) {
  for (; p < token.size() && is_digit(token[p]); ++p) {
    r.digits = r.digits * 10 + static_cast<std::uint64_t>(token[p] - '0');
    ++r.digit_count;
  }
  return p;
}

// An optional sign and digits with an optional point; false without a digit.
bool take_mantissa(std::string_view token, std::size_t& p, real_form& r) {
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) {
    r.negative = token[p] == '-';
    ++p;
  }
  p = take_digits(token, p, r);
  if (p < token.size() && token[p] == '.') {
    const int before_point = r.digit_count;
    p = take_digits(token, p + 1, r);
    r.fraction_digits = r.digit_count - before_point;
  }
  return r.digit_count > 0;
}

// The exponent from token[p] to the end of the token: E, e, D or d, an
// optional sign and at least one digit; false when it is malformed.
bool take_exponent(std::string_view token, std::size_t& p, real_form& r) {
  const char letter = token[p];
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
  r.exponent_letter = p;
  ++p;
  bool negative = false;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) {
    negative = token[p] == '-';
    ++p;
  }
  if (p == token.size()) return false;
  for (; p < token.size(); ++p) {
    if (!is_digit(token[p])) return false;
    if (r.exponent < 100000) r.exponent = r.exponent * 10 + (token[p] - '0');
  }
  if (negative) r.exponent = -r.exponent;
  return true;
}

// The value of a checked token from its digits D and the power of ten q it
// is scaled by (value = D * 10^q), where both are exact as doubles: at most
// 15 digits (below 2^53) and |q| at most 22. One product or quotient of two
// exact doubles is the exact value rounded once, as std::from_chars rounds
// it. False for other tokens.
bool value_from_digits(const real_form& r, double& value) {
  if (r.digit_count > 15) return false;
  const long scale = r.exponent - r.fraction_digits;
  if (scale < -largest_exact_power_of_ten || scale > largest_exact_power_of_ten) return false;
  const auto digits = static_cast<double>(static_cast<std::int64_t>(r.digits));
  const double magnitude =
      scale >= 0 ? digits * exact_powers_of_ten[scale] : digits / exact_powers_of_ten[-scale];
  value = r.negative ? -magnitude : magnitude;
  return true;
}

// The power of ten of the first significant digit of a checked token, to
// tell an overflow (0 or above) from an underflow: that of the first digit
// written, one less for each zero before the first significant one.
long first_digit_power(std::string_view token, const real_form& r) {
  long power = r.digit_count - r.fraction_digits - 1 + r.exponent;
  for (const char c : token) {
    if (c >= '1' && c <= '9') break;
    if (c == '0') {
      --power;
    } else if (c != '+' && c != '-' && c != '.') {
      break;  // the exponent letter after a mantissa of zeros
    }
  }
  return power;
}

// Accepted forms: an optional sign, digits with an optional point (5, 5.,
// 0.5, .5), and an optional exponent of E, e, D or d, an optional sign and
// digits (5E3, 5.0E-3, 1.0D3). No nan, inf or hexadecimal forms. A value too
// small for a double reads as zero; too large is out of range.
parse_result parse_real(std::string_view token, double& value) {
  real_form r{};
  std::size_t p = 0;
  if (!take_mantissa(token, p, r)) return parse_result::malformed;
  if (p < token.size() && !take_exponent(token, p, r)) return parse_result::malformed;
  if (value_from_digits(r, value)) return parse_result::ok;
  // std::from_chars reads the checked token where it stands, except for what
  // it does not take: a plus sign before the number and the exponent
  // letters D and d (a copy without the sign, with e for the letter).
  std::string_view text = token;
  std::string rewritten;
  const bool plus = token[0] == '+';
  const char letter = r.exponent_letter > 0 ? token[r.exponent_letter] : 'e';
  const bool letter_d = letter == 'D' || letter == 'd';
  if (plus || letter_d) {
    rewritten = token.substr(plus ? 1 : 0);
    if (letter_d) rewritten[r.exponent_letter - (plus ? 1 : 0)] = 'e';
    text = rewritten;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (first_digit_power(token, r) >= 0) return parse_result::out_of_range;
    value = text[0] == '-' ? -0.0 : 0.0;
    return parse_result::ok;
  }
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return parse_result::malformed;
  }
  return parse_result::ok;
}

// Stores one token into its variable of the group, or fails naming it.
void store_token(const input_file& in, std::string_view token, const list_target& target) {
  if (int* const* integer = std::get_if<int*>(&target)) {
    const parse_result result = parse_integer(token, **integer);
    if (result == parse_result::out_of_range) {
      in.fail("'" + shown(token) + "' is too large for an integer");
    }
    if (result != parse_result::ok) in.fail("'" + shown(token) + "' is not an integer");
    return;
  }
  const parse_result result = parse_real(token, *std::get<double*>(target));
  if (result == parse_result::out_of_range) in.fail("'" + shown(token) + "' is too large a number");
  if (result != parse_result::ok) in.fail("'" + shown(token) + "' is not a number");
}

}  // namespace

std::string control_character_problem(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 32 && byte != '\t') || byte == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(byte));
      return std::string("the text holds the control character 0x") + code + " in column " +
             std::to_string(i + 1) + "; a line of text may hold no control character but tab";
    }
  }
  return "";
}

input_file::~input_file() { close(); }

void input_file::open(std::string_view path, std::string_view role) {
  close();
  const std::size_t end = path.find_last_not_of(" \t");
  name_ = std::string(end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1));
  role_ = std::string(role);
  line_ = 0;
  // Binary mode: the reader finds the line ends itself.
  file_ = std::fopen(name_.c_str(), "rb");
  if (file_ == nullptr) {
    const int error = errno;
    throw input_error(
        "cannot open the " + role_ + " '" + name_ + "'" +
        (error != 0 && error != ENOENT ? std::string(": ") + std::strerror(error) : std::string()));
  }
}

void input_file::open_text(std::string text, std::string_view name, std::string_view role) {
  close();
  text_ = std::move(text);
  bytes_ = text_;
  pos_ = 0;
  next_lf_ = -1;
  next_cr_ = -1;
  from_text_ = true;
  name_ = std::string(name);
  role_ = std::string(role);
  line_ = 0;
}

void input_file::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  from_text_ = false;
  text_.clear();
  bytes_ = {};
  pos_ = 0;
  next_lf_ = -1;
  next_cr_ = -1;
}

bool input_file::is_open() const { return file_ != nullptr || from_text_; }

bool input_file::refill() {
  if (from_text_) return false;
  if (file_ == nullptr) throw std::logic_error("reading from an input file that is not open");
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(read_block_size);
  const std::size_t n = std::fread(block_.get(), 1, read_block_size, file_);
  bytes_ = {block_.get(), n};
  pos_ = 0;
  next_lf_ = -1;
  next_cr_ = -1;
  if (n == 0 && std::ferror(file_)) fail_read();
  return n > 0;
}

void input_file::skip_byte_if(char c) {
  if (pos_ == bytes_.size() && !refill()) return;
  if (bytes_[pos_] == c) ++pos_;
}

// The next LF and the next CR of the block are each found by memchr and
// kept until the reading passes them, so that each byte is searched once for
// each (a file whose lines end with CR alone searches its block for an LF
// once, not once per line).
void input_file::to_line_end() {
  const auto next = [this](std::ptrdiff_t& kept, char c) {
    if (kept >= static_cast<std::ptrdiff_t>(pos_)) return;
    const void* found = std::memchr(bytes_.data() + pos_, c, bytes_.size() - pos_);
    kept = found == nullptr ? static_cast<std::ptrdiff_t>(bytes_.size())
                            : static_cast<const char*>(found) - bytes_.data();
  };
  next(next_lf_, '\n');
  next(next_cr_, '\r');
  pos_ = static_cast<std::size_t>(std::min(next_lf_, next_cr_));
}

// The next record without its line end (LF, CR LF or CR alone); false at the
// end of the file. A last line without a line end is a record too. The
// byte-order mark of UTF-8 at the start of the file is not part of line 1.
// A record is a view of the block, valid until the next read, unless it or
// its line end reaches the end of the block (which the next block replaces):
// then it is copied into `spill_` and put together there with the rest of
// it from the blocks after.
bool input_file::next_record(std::string_view& record) {
  if (pos_ == bytes_.size() && !refill()) return false;
  const int line = line_ + 1;
  const auto check_length = [&](std::size_t length) {
    if (length <= max_record_length) return;
    line_ = line;
    fail("the line is longer than " + std::to_string(max_record_length) +
         " characters, which no record of the file can be");
  };
  const std::size_t start = pos_;
  to_line_end();
  record = bytes_.substr(start, pos_ - start);
  check_length(record.size());
  if (pos_ + 1 >= bytes_.size()) {
    spill_.assign(record);
    while (pos_ == bytes_.size() && refill()) {
      const std::size_t piece = pos_;
      to_line_end();
      check_length(spill_.size() + (pos_ - piece));
      spill_.append(bytes_, piece, pos_ - piece);
    }
    record = spill_;
  }
  if (pos_ < bytes_.size() && bytes_[pos_++] == '\r') skip_byte_if('\n');
  if (line == 1 && record.starts_with("\xEF\xBB\xBF")) record.remove_prefix(3);
  line_ = line;
  return true;
}

void input_file::read_list(std::initializer_list<list_target> targets) {
  std::string_view record;
  if (!next_record(record)) fail_end("a value");
  if (targets.size() == 0) return;
  record_tokens tokens(record);
  for (const list_target& target : targets) {
    std::string_view token;
    for (;;) {
      bool empty_value = false;
      token = tokens.next(empty_value);
      if (empty_value) fail("an empty value between two commas is not accepted");
      if (!token.empty()) break;
      // The group goes on in the next record.
      if (!next_record(record)) fail_end("another value of the group");
      tokens = record_tokens(record);
    }
    store_token(*this, token, target);
  }
  // The rest of the record of the last value is skipped.
}

std::string input_file::read_text(int width) {
  std::string text = read_text_unfilled(width);
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

std::string input_file::read_text_unfilled(int width) {
  if (width < 0) throw std::logic_error("read_text needs a width of 0 or more");
  std::string_view record;
  if (!next_record(record)) fail_end("a line of text");
  const std::string problem = control_character_problem(record);
  if (!problem.empty()) fail(problem);
  return std::string(record.substr(0, static_cast<std::size_t>(width)));
}

void input_file::fail(std::string_view what) const {
  throw input_error(role_ + " " + name_ + ", line " + std::to_string(line_) + ": " +
                    std::string(what));
}

void input_file::fail_end(std::string_view expected) const {
  if (line_ == 0) {
    throw input_error(role_ + " " + name_ + " is empty where " + std::string(expected) +
                      " is expected");
  }
  throw input_error(role_ + " " + name_ + " ends after line " + std::to_string(line_) + " where " +
                    std::string(expected) + " is expected");
}

void input_file::fail_read() const {
  const std::string where = line_ == 0 ? "" : " after line " + std::to_string(line_);
  throw input_error("cannot read the " + role_ + " '" + name_ + "'" + where + ": " +
                    std::strerror(errno));
}

}  // namespace korvu
