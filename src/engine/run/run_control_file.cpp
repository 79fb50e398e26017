#include "engine/run/run_control_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/capacity/cpt_lookup.h"
#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"
#include "engine/model/soil_rows.h"
#include "engine/model/sp.h"

namespace korvu {
namespace {

constexpr record_layout input_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR INPUT FILE.', /, ' ENTER >')"};
constexpr record_layout output_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR OUTPUT FILE.', /, ' ENTER >')"};
constexpr record_layout plot_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.', /, ' ENTER >')"};

constexpr int path_width = 255;
// A path record is read wider than the path so that a longer one is seen.
constexpr int path_record_width = 4096;

// A path without the blanks and tabs that end its record.
std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(0, end);
}

// One console answer of the fallback, without its line end and trailing
// blanks. An answer longer than a path may be is refused: cut to 255
// characters it would name some other file.
std::string read_console_line(std::FILE* console_input, std::string_view what) {
  const std::string prompt =
      "the console answer to the prompt for the " + std::string(what) + " name";
  std::string line;
  bool got_any = false;
  if (console_input != nullptr) {
    for (int c = std::fgetc(console_input); c != EOF; c = std::fgetc(console_input)) {
      got_any = true;
      if (c == '\n') break;
      if (line.size() == max_record_length)
        throw input_error(prompt + " is longer than " + std::to_string(max_record_length) +
                          " characters");
      line.push_back(static_cast<char>(c));
    }
  }
  if (!got_any)
    throw input_error("the console gave no answer to the prompt for the " + std::string(what) +
                      " name");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string problem = control_character_problem(line);
  if (!problem.empty()) throw input_error(prompt + ": " + problem);
  line = std::string(without_trailing_blanks(line));
  if (line.size() > static_cast<std::size_t>(path_width))
    throw input_error(prompt + " is " + std::to_string(line.size()) +
                      " characters long; a path may have at most " + std::to_string(path_width));
  return line;
}

void ask_on_console(engine_state& s, std::FILE* console_input) {
  auto ask = [&](const record_layout& prompt_layout, fixed_text<255>& name, std::string_view what) {
    write_layout(s.files.console, prompt_layout);
    if (s.files.console.file != nullptr) std::fflush(s.files.console.file);
    name.assign(read_console_line(console_input, what));
  };
  ask(input_prompt_layout, s.names.input_file_name, "input file");
  ask(output_prompt_layout, s.names.output_file_name, "output file");
  ask(plot_prompt_layout, s.names.plot_file_name, "graphic data file");
}

namespace fs = std::filesystem;

bool file_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::path(path), error);
}

// The absolute path with every link of its existing part resolved; empty
// when it cannot be formed.
fs::path resolved_path(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) return {};
  fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? fs::path() : resolved;
}

// Whether two paths name one file: an existing file by its identity, two
// files that do not exist yet (outputs) by the place they would be created.
bool one_file(const std::string& a, const std::string& b) {
  const bool a_exists = file_exists(a);
  const bool b_exists = file_exists(b);
  if (a_exists && b_exists) {
    std::error_code error;
    const bool same = fs::equivalent(fs::path(a), fs::path(b), error);
    return same && !error;
  }
  if (a_exists || b_exists) return false;
  const fs::path resolved = resolved_path(a);
  return !resolved.empty() && resolved == resolved_path(b);
}

// A file of the run as the distinct-files check names it.
struct run_file {
  const char* role;
  std::string path;
  int origin;  // line of names.dat, or a run_path_origins constant; 0 for names.dat itself
  bool is_run_control_file;
};

// "the report file 'a.rpt' of line 6", "the run-control file names.dat".
std::string described(const run_file& f, bool with_line) {
  if (f.is_run_control_file) return "the run-control file names.dat";
  std::string text = std::string("the ") + f.role + " '" + f.path + "'";
  if (f.origin >= 1 && with_line) text += " of line " + std::to_string(f.origin);
  if (f.origin == run_path_origins::given_at_console) text += " given at the console";
  if (f.origin == run_path_origins::kept_from_earlier_call) {
    text += " kept from an earlier run (the console does not ask for it)";
  }
  return text;
}

}  // namespace

names_dat_records read_names_dat_records(input_file& in) {
  names_dat_records r{};
  r.version = in.read_text(12);
  in.read_text(256);
  in.read_text(256);
  int not_used = 0;
  in.read_list({&not_used});
  for (std::string& path : r.paths) {
    const std::string record = in.read_text_unfilled(path_record_width);
    const std::string_view trimmed = without_trailing_blanks(record);
    // A longer path would otherwise be cut to 255 characters and open some
    // other file.
    if (trimmed.empty() || trimmed.size() > static_cast<std::size_t>(path_width)) break;
    path = std::string(trimmed);
    ++r.path_count;
  }
  return r;
}

run_path_origins read_run_control_file(engine_state& s) { return read_run_control_file(s, stdin); }

run_path_origins read_run_control_file(engine_state& s, std::FILE* console_input) {
  input_file in;
  in.open("names.dat", "run-control file");
  const names_dat_records r = read_names_dat_records(in);
  in.close();
  s.names.version_string.assign(r.version);
  fixed_text<255>* const paths[] = {&s.names.input_file_name, &s.names.output_file_name,
                                    &s.names.plot_file_name, &s.names.cpt_file_name};
  for (int k = 0; k < r.path_count; ++k) paths[k]->assign(r.paths[k]);
  if (r.path_count == 4) return {5, 6, 7, 8};
  // The CPT path keeps what it held; the console gives the other three.
  ask_on_console(s, console_input);
  return {run_path_origins::given_at_console, run_path_origins::given_at_console,
          run_path_origins::given_at_console, run_path_origins::kept_from_earlier_call};
}

void check_distinct_files(const engine_state& s, const run_path_origins& origins) {
  // Inputs first, so that an output clashing with an input is the subject of
  // the message.
  const run_file files[] = {
      {"run-control file", "names.dat", 0, true},
      {"input data file", std::string(s.names.input_file_name.trimmed()), origins.input, false},
      {"CPT data file", std::string(s.names.cpt_file_name.trimmed()), origins.cpt, false},
      {"report file", std::string(s.names.output_file_name.trimmed()), origins.report, false},
      {"plot data file", std::string(s.names.plot_file_name.trimmed()), origins.plot, false},
  };
  constexpr std::size_t count = sizeof files / sizeof files[0];
  for (std::size_t i = 1; i < count; ++i) {
    const run_file& later = files[i];
    if (later.path.empty()) continue;  // refused where it is opened
    for (std::size_t j = 0; j < i; ++j) {
      const run_file& earlier = files[j];
      if (earlier.path.empty() || !one_file(later.path, earlier.path)) continue;
      const std::string where = later.origin >= 1 ? "run-control file names.dat, line " +
                                                        std::to_string(later.origin) + ": "
                                                  : std::string();
      throw input_error(where + described(later, false) + " is the same file as " +
                        described(earlier, true) +
                        "; the report, the plot data file, the input data file, the CPT data "
                        "file and names.dat must be five different files");
    }
  }
}

// Header: cpt_file_flag (not used), cpt_point_count; then per point
// cpt_depth(j) [ft / m] and cpt_qc(j) [psf / kPa], stored as read. A count
// of 0 or less reads no points; a negative cone resistance is no value the
// soil can have.
void read_cpt_data_file(engine_state& s, input_file& in) {
  int cpt_file_flag = 0;
  int count = 0;
  in.read_list({&cpt_file_flag, &count});
  if (count > max_cpt_points)
    in.fail("gives " + std::to_string(count) + " CPT points, more than the " +
            std::to_string(max_cpt_points) + " the engine can hold");
  s.cpt.cpt_point_count = count;
  s.cpt.cpt_depths_in_order = false;
  for (int j = 1; j <= count; ++j) {
    double depth = 0;
    double qc = 0;
    in.read_list({&depth, &qc});
    if (qc < 0.0_sp) {
      in.fail("cone resistance " + show_value(qc) + " of CPT point " + std::to_string(j) +
              " is negative");
    }
    s.cpt.cpt_depth(j) = depth;
    s.cpt.cpt_qc(j) = qc;
  }
  note_cpt_depth_order(s.cpt);
}

}  // namespace korvu
