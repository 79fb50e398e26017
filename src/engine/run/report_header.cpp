/*
 * Writes the top of a run's output: the banner to the console and the report, then the file names
 * and the date box to the report alone. Path parts and date values pass through the shared work
 * area s.run_own: split_path and read_date_values fill it, and the block writers print from it
 * straight away. Each split overwrites the one before, so a name must be written before the next
 * is split. A path or clock reading that fails does not stop the header; it leaves blank parts or
 * drops the date line.
 */
#include "engine/run/report_header.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/format/layout_writer.h"

namespace korvu {
namespace {

constexpr record_layout banner_layout{
    "(5X, 73('='), /, /, 20X, '  KORVU for Windows, Version ', A12, /, /, 20X, '   A Program for Analyzing the Axial Capacity ', /, 20X, '   and Short-term Settlement of Driven Piles ', /, 20X, '             under Axial Loading. ', /, /, 5X, 73('='), /, /)"};

constexpr record_layout input_name_layout{
    "(5X, 'Path to file locations      : ', A, A, /, 5X, 'Name of input data file     : ', A, A)"};
constexpr record_layout output_name_layout{"(5X, 'Name of output file         : ', A, A)"};
constexpr record_layout plot_name_layout{"(5X, 'Name of plot output file    : ', A, A)"};

constexpr record_layout date_box_layout{
    "(5X, 73('-'), /, 26X, 'Time and Date of Analysis', /, 5X, 73('-'), /)"};

// One date line per month, January first.
constexpr record_layout date_line_layouts[12] = {
    "(15X, 'Date:  January ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  February ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  March ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  April ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  May ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  June ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  July ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  August ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  September ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  October ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  November ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
    "(15X, 'Date:  December ', I2.2, ', ', I4, 5X, 'Time:  ', I2.2, ':', I2.2, ':', I2.2)",
};

// The longest absolute path the header can show.
constexpr std::size_t max_absolute_path = 259;

#ifdef _WIN32
// A constant on both platforms, so split_path needs no conditional code of its own; where it is
// false, a colon in a path is an ordinary character.
constexpr bool has_drives = true;
bool is_separator(char c) { return c == '\\' || c == '/'; }
#else
constexpr bool has_drives = false;
bool is_separator(char c) { return c == '/'; }
#endif

// Trailing NULs go as well as blanks, since either would otherwise count as part of the file name.
// Text made of nothing else comes back empty.
std::string_view drop_trailing_blanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// An absolute path without its drive, cut at the last separator (the
// directory keeps it) and at the last dot of the name (the extension keeps it).
void assign_name_parts(run_work& w, std::string_view path) {
  std::size_t name_start = 0;
  // The index runs one past the character tested, so the unsigned counter stops at 0 without
  // wrapping. For "/data/run.txt" the separator at index 5 is found with i = 6, giving directory
  // "/data/" and name "run.txt".
  for (std::size_t i = path.size(); i > 0; --i) {
    if (is_separator(path[i - 1])) {
      name_start = i;
      break;
    }
  }
  w.path_directory.assign(path.substr(0, name_start));
  const std::string_view name = path.substr(name_start);
  // Only the last dot cuts: "run.v2.txt" gives "run.v2" and ".txt", while ".txt" alone gives a
  // blank base name. Without a dot the extension is not assigned here and stays blank from
  // split_path's clearing.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    w.path_base_name.assign(name);
  } else {
    w.path_base_name.assign(name.substr(0, dot));
    w.path_extension.assign(name.substr(dot));
  }
}

// Whole seconds since the epoch from SOURCE_DATE_EPOCH; false when it is
// unset or not a plain non-negative whole number.
bool source_date_epoch(std::time_t& seconds) {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return false;
  long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    // Tested before the multiplication: a value of at most 2^50 takes one more digit and reaches
    // about 1.1e16, well inside long long. A longer number is refused, and the caller falls back
    // to the system clock.
    if (value > (static_cast<long long>(1) << 50)) return false;
    value = value * 10 + (*p - '0');
  }
  seconds = static_cast<std::time_t>(value);
  return true;
}

// Breaks t down in UTC or local time; false means that out must not be used. The two platforms
// take their arguments in opposite order and signal success differently, zero on Windows and a
// non-null pointer elsewhere.
bool civil_time(std::time_t t, bool utc, std::tm& out, long& offset_minutes) {
#ifdef _WIN32
  if ((utc ? gmtime_s(&out, &t) : localtime_s(&out, &t)) != 0) return false;
  offset_minutes = 0;  // not shown in the report; the C run-time gives it no portable way
#else
  if ((utc ? gmtime_r(&t, &out) : localtime_r(&t, &out)) == nullptr) return false;
  // tm_gmtoff is in seconds east of UTC, so 3600 becomes 60 minutes.
  offset_minutes = out.tm_gmtoff / 60;
#endif
  return true;
}

// The input file with its full path, the output and plot files by name.
void write_file_names(engine_state& s) {
  run_work& w = s.run_own;
  output_stream& report = s.files.report;
  split_path(w, s.names.input_file_name.view());
  write_layout(report, input_name_layout,
               {w.path_drive.trimmed(), w.path_directory.trimmed(), w.path_base_name.trimmed(),
                w.path_extension.trimmed()});
  split_path(w, s.names.output_file_name.view());
  write_layout(report, output_name_layout,
               {w.path_base_name.trimmed(), w.path_extension.trimmed()});
  split_path(w, s.names.plot_file_name.view());
  write_layout(report, plot_name_layout, {w.path_base_name.trimmed(), w.path_extension.trimmed()});
}

// The date box, and its date line when the clock gave a date.
void write_date_block(engine_state& s) {
  run_work& w = s.run_own;
  read_date_values(w);
  write_layout(s.files.report, date_box_layout);
  // The range test also guards the table index: month 3 reads entry 2, and month 0 would read
  // before the table.
  const int month = w.date_values(2);
  if (month >= 1 && month <= 12) {
    write_layout(
        s.files.report, date_line_layouts[month - 1],
        {w.date_values(3), w.date_values(1), w.date_values(5), w.date_values(6), w.date_values(7)});
  }
}

}  // namespace

void split_path(run_work& w, std::string_view path) {
  // Cleared first, so that each early return below leaves four blank parts and nothing remains
  // from the previous path.
  w.path_drive.assign("");
  w.path_directory.assign("");
  w.path_base_name.assign("");
  w.path_extension.assign("");

  path = drop_trailing_blanks(path);
  if (path.empty()) return;
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::filesystem::path(std::string(path)), error);
  if (error) return;
  // The normalising works on the text alone: "/a/b/../c.txt" becomes "/a/c.txt" without following
  // symbolic links, and the file need not exist yet.
  const std::string full = absolute.lexically_normal().string();
  if (full.empty() || full.size() > max_absolute_path) return;

  std::string_view rest = full;
  if (has_drives && rest.size() >= 2 && rest[1] == ':') {
    w.path_drive.assign(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  assign_name_parts(w, rest);
}

void read_date_values(run_work& w) {
  // The slots count from 1: year, month, day, UTC offset in minutes, hour, minute, second,
  // millisecond. Zeroing them keeps an earlier call's date from being printed when the conversion
  // fails.
  for (int i = 1; i <= 8; ++i) w.date_values(i) = 0;
  std::time_t seconds = 0;
  int milliseconds = 0;
  bool utc = false;
  if (source_date_epoch(seconds)) {
    const char* zone = std::getenv("TZ");
    // With a fixed epoch and no TZ, UTC makes the date line independent of the machine's own zone.
    utc = zone == nullptr || *zone == '\0';
  } else {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    seconds = static_cast<std::time_t>(ms.count() / 1000);
    milliseconds = static_cast<int>(ms.count() % 1000);
  }
  std::tm civil{};
  long offset_minutes = 0;
  if (!civil_time(seconds, utc, civil, offset_minutes)) return;  // month 0: no date line
  w.date_values(1) = civil.tm_year + 1900;
  w.date_values(2) = civil.tm_mon + 1;
  w.date_values(3) = civil.tm_mday;
  w.date_values(4) = static_cast<int>(offset_minutes);
  w.date_values(5) = civil.tm_hour;
  w.date_values(6) = civil.tm_min;
  w.date_values(7) = civil.tm_sec;
  w.date_values(8) = milliseconds;
}

void write_report_header(engine_state& s) {
  write_layout(s.files.console, banner_layout, {s.names.version_string.view()});
  // A stream attached beforehand is kept, and the output file name then serves only for the name
  // line.
  if (!is_open(s.files.report)) {
    open_run_output(s.files.report, std::string(s.names.output_file_name.trimmed()), "report file");
  }
  write_layout(s.files.report, banner_layout, {s.names.version_string.view()});
  write_file_names(s);
  write_list(s.files.report);
  write_date_block(s);
}

}  // namespace korvu
