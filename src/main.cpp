// The tournament manager from start to exit.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/fatal.h"
#include "core/places.h"
#include "model/failure.h"
#include "model/settings.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "qzl/state.h"
#include "results/archive.h"
#include "results/held_outputs.h"
#include "results/match_log.h"
#include "results/page.h"
#include "results/refresh.h"
#include "results/standings.h"
#include "run/checkpoint.h"
#include "run/compile_pass.h"
#include "run/engine.h"
#include "run/player.h"
#include "run/remote.h"
#include "run/schedule.h"
#include "setup/cmdline.h"
#include "setup/init.h"
#include "setup/journal.h"
#include "setup/output_names.h"
#include "setup/savefile.h"
#include "setup/startup.h"
#include "setup/tournament_dir.h"
#include "text/texts.h"

namespace {
// The version or the help shown: the process ends (in quiet mode, with the hint).
[[noreturn]] void end_with(const Shown& shown) {
  if (shown.failure) exit_on_failure(*shown.failure);
  platform::quit_process(shown.status);
}

// A new tournament: the command file, the directory and the schedule. A
// command file that cannot be opened shows the help (help_asked: "?" named it).
Count start_new(TournamentState& tournament, bool help_asked) {
  platform::FilePtr fp(platform::open_file(tournament.robstring, "rb"));
  if (!fp) {
    const std::string why = "file di comando " + tournament.robstring + ": " + std::strerror(errno);
    end_with(show_help(tournament, help_asked, why));
  }
  if (std::optional<Failure> failure = init(tournament, fp.get())) exit_on_failure(*failure);
  fp.reset();
  for (int i = 0; i < tournament.numrob; ++i) tournament.data[i] = {0, 0, 0};
  return build_schedule(tournament.in, tournament);
}

// A saved tournament: the rest of the save file and what its journal
// adds, checked before anything is built, then the directory.
Count resume(TournamentState& tournament, RoundSums& round_sums, platform::FilePtr& savefile) {
  Found<Count> saved = resume_save_file(tournament, round_sums, savefile.get());
  if (!saved) exit_on_failure(saved.failure());
  Found<Count> k = apply_journal(tournament, round_sums, *saved);
  if (!k) exit_on_failure(k.failure());
  savefile.reset();
  Found<engine::Prepared> engine =
      build_tournament_dir(tournament.dirstring, robot_files(tournament), tournament.versio, 1);
  if (!engine) exit_on_failure(engine.failure());
  tournament.fake = engine->fake;
  tournament.fk = engine->extra;
  return *k;
}

// The header's total: entries times matches per entry, in either mode.
long long total_matches(const TournamentState& settings, Count k) {
  return static_cast<long long>(k) * matches_per_combination(settings);
}

// The one way out of a tournament that has been played: a failure through
// the abort exit with its message, any other end with status 0.
[[noreturn]] void leave(const Ending& end) {
  if (end.failure) exit_on_failure(*end.failure);
  platform::quit_process(0);
}
}  // namespace

int main(int argc, char** argv) {
  platform::install_signal_handlers();
  // The tournament's record, which main hands each layer the parts of it needs.
  TournamentState tournament;
  // A sender writes its command and is done.
  if (const char* word = command_word(argc, argv)) {
    if (const std::optional<Failure> failure = comando(tournament.versio, word, argc, argv)) exit_on_failure(*failure);
    platform::quit_process(0);
  }
  const Arguments arguments = apply_arguments(tournament, argc, argv);
  if (arguments.shown) end_with(*arguments.shown);

  const std::string stale_command = remove_stale_command();
  if (!tournament.quiet) console_banner(tournament.versio);
  if (std::optional<Failure> failure = allocate_table(tournament.in)) exit_on_failure(*failure);
  const TournamentNames names = derive_names(tournament.robstring, tournament.outstring);
  tournament.robstring = names.command_file;
  tournament.outstring = tournament.fileout = names.results;
  tournament.dirstring = names.directory;
  if (!tournament.quiet) banner_screen(tournament.versio, tournament.f2f);

  // The tournament's outputs, held here until the process ends: the abort
  // exit keeps what was played through them.
  HeldOutputs held;
  platform::FilePtr savefile;
  Found<bool> chosen = choose_new_tournament(tournament, savefile);
  if (!chosen) exit_on_failure(chosen.failure());
  const bool nuovo = *chosen;
  if (!tournament.quiet) show_start_messages(nuovo);
  const Count entries = nuovo ? start_new(tournament, arguments.help_asked) : resume(tournament, held.rounds, savefile);
  if (const std::optional<Failure> failure = check_output_names(tournament)) exit_on_failure(*failure);
  const std::unique_ptr<Runner> runner = process_runner(run_limit(tournament));
  // The robots as the engine will read them, new or resumed: their files
  // may have changed since the save.
  if (const std::optional<Ending> refused = compile_robots(*runner, tournament)) leave(*refused);
  std::optional<ArchiveRead> read;
  Found<Count> credited =
      setup_archive(held.archive, archive_opening(tournament, nuovo, entries), in_rounds(tournament), tournament.quiet,
                    {tournament.in, tournament.data, tournament.bias, tournament.round, held.rounds}, &read);
  if (!credited) exit_on_failure(credited.failure());
  const Count k = *credited;
  held.page.start(tournament.pagefile, tournament.archive, std::move(read), in_rounds(tournament), tournament.limrob);

  Found<LogMode> log =
      held.log.open({log_file_name(tournament.dirstring), tournament.log, tournament.quiet, tournament.versio,
                     total_matches(tournament, k), tournament.saved_log_bytes, tournament.archive,
                     held.archive.reports()});
  if (!log) exit_on_failure(log.failure());
  tournament.log = *log;
  // With checkpoints the save file stays until a newer one replaces it.
  if (!nuovo && checkpoint_interval(tournament) == 0) {
    platform::remove_file(journal_file_name(tournament.dirstring));
    platform::remove_file(save_file_name(tournament.dirstring));
  }
  if (const std::optional<Failure> failure = check_results_file(tournament.fileout)) exit_on_failure(*failure);
  if (const auto page = check_page_file(tournament.pagefile)) exit_on_failure(*page);
  convert_x_mode(tournament.rep, tournament.numinc);
  tournament.extcount = counter_command(tournament.extcount, tournament.log);
  // The checkpoints' progress, which the abort exit keeps until the process ends.
  Checkpoints checkpoints;
  if (const std::optional<Failure> failure = start_checkpoints(checkpoints, tournament, held, k)) exit_on_failure(*failure);
  if (!tournament.quiet) console::keys_nonblocking();
  platform::enter_tournament_loop();
  Sinks outputs = tournament_outputs(checkpoints, tournament, held);
  leave(play_tournament(tournament, *runner, k, outputs, held, stale_command));
}
