// The rows of the option table and what each reads and writes.
#include <string>

#include "model/settings.h"
#include "options/option_table.h"
#include "options/values.h"
#include "platform/process.h"
#include "text/numbers.h"
#include "text/words.h"

namespace {
using S = TournamentState;
using Arg = std::string_view;          // a switch, whole
using Line = const std::string&;       // an option line, its line end included
using Lengths = const SavedLengths&;

// Each setting is given once: a switch before the command file, the
// command file before the save file's lines. Lines of a later source leave
// what an earlier one gave.

// M=n: the standings refresh every n entries (0: the default, 100).
void set_matches(S& s, const std::string& line) {
  if (!has_equals(line)) return;
  s.matches = getval(line);
  if (s.matches == 0) s.matches = 100;
}

// K=n: seconds between checkpoints (0: none), unless -k gave them.
void set_checkpoints(S& s, const std::string& line) {
  if (has_equals(line) && s.checkpoint_secs < 0) s.checkpoint_secs = getval(line) < 0 ? 0 : getval(line);
}

// U=n: seconds an engine run may last (0: no limit), unless -u gave them.
void set_run_limit(S& s, const std::string& line) {
  if (has_equals(line) && s.run_secs < 0) s.run_secs = getval(line) < 0 ? 0 : getval(line);
}

// S=P: the confidence of a tournament in rounds, unless -s gave it.
void set_settle_line(S& s, const std::string& line) {
  if (has_equals(line) && s.settle == 0) set_settle(s, after_equals(line), line);
}

// N=N or N=Hh: the rounds' limit, unless -n gave one.
void set_limit_line(S& s, const std::string& line) {
  if (has_equals(line) && s.round_limit < 0 && s.hour_limit == 0) set_round_limit(s, after_equals(line), line);
}

// L=n and A=n of a save file: the length in bytes of the log and of the
// archive when it was written.
void set_saved_bytes(const std::string& line, long long& field) {
  if (!has_equals(line)) return;
  std::string value = after_equals(line);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  if (auto bytes = parse_number(value); bytes && *bytes >= 0) field = *bytes;
}

// G=FILE, A=FILE of a command file and R=FILE of a save file: the rest of
// the line names the file, unless a switch named it.
void set_named_file(const std::string& line, std::string& field, bool named) {
  if (has_equals(line) && !named) field = first_line_after_equals(line);
}

// D=FILE: the results file, written at every refresh too.
void set_fileout(S& s, const std::string& line) {
  if (!has_equals(line)) return;
  s.fileout = first_line_after_equals(line);
  s.isfileout = 1;
}

// A D= line of a save file without a name can only be a cut one (the save
// writes it only with a name): the derived results file stays.
void set_saved_fileout(S& s, const std::string& line) {
  if (!has_equals(line)) return;
  const std::string name = after_equals(line);
  if (!name.empty() && name[0] != '\r' && name[0] != '\n') set_fileout(s, line);
}

// C=COMMAND: the counting command keeps its line end; the log set-up
// removes it.
void set_extcount(S& s, const std::string& line) {
  if (has_equals(line) && s.extcount.empty()) s.extcount = after_equals(line);
}

// E=COMMAND ARGS adds its words to the engine launcher, unless -e named it.
void add_launcher(S& s, const std::string& line) {
  if (!has_equals(line) || s.etest) return;
  for (auto& word : split_words(after_equals(line))) s.launcher.push_back(std::move(word));
}

// -j=N: up to N engine runs at once; 0 means one per processor.
void set_jobs(S& s, std::string_view arg) {
  Int jobs = 0;
  if (!numeric_switch(arg, jobs)) return;
  if (jobs == 0) jobs = static_cast<Int>(platform::processors());
  s.jobs = jobs < 1 ? 1 : (jobs > kMaxJobs ? kMaxJobs : jobs);
}

// -e="COMMAND ARGS": the engine launcher, its words split at blanks; "-e="
// alone names none, which also leaves a saved launcher unused.
void set_launcher(S& s, std::string_view arg) {
  std::string value;
  if (!text_switch(arg, value)) return;
  s.launcher = split_words(value);
  s.etest = true;
}

// -u=N and -k=N: seconds, none below 0.
void set_seconds(std::string_view arg, Int& field) {
  if (numeric_switch(arg, field) && field < 0) field = 0;
}

std::string number(long long n) { return std::to_string(n); }

// A text option's save-file line: "X=" and the text, up to any NUL in it.
void text_line(std::string& out, const char* head, const std::string& text) {
  out += head;
  out += text.c_str();
  out += "\n";
}

void write_rounds_limit(const S& s, const SavedLengths&, std::string& out) {
  if (!in_rounds(s)) return;
  if (s.hour_limit > 0) out += "N=" + number(s.hour_limit) + "h\n";
  if (s.hour_limit == 0 && s.round_limit > 0) out += "N=" + number(s.round_limit) + "\n";
}

const HelpPage p1 = HelpPage::switches, p2 = HelpPage::more, p3 = HelpPage::command_file;

// In the order of the save file's lines; then those the save file does not
// write as option lines.
const Option kOptions[] = {
    {.name = "refresh",
     .command_letter = 'M', .from_command = set_matches,
     .saved_letter = 'M', .from_saved = set_matches,
     .write = [](const S& s, Lengths, std::string& out) {
       if (s.matches != 100) out += "M=" + number(s.matches) + "\n";
     },
     .command_help = {p3, 3, "M=n  per avere l'aggiornamento della situazione ogni n incontri (default 100)\n"}},
    {.name = "x mode",
     .switch_letter = 'x', .from_switch = [](S& s, Arg) { s.rep = 0; },
     .command_letter = 'X', .from_command = [](S& s, Line) { s.rep = 0; },
     .saved_letter = 'X', .from_saved = [](S& s, Line) { s.rep = 0; },
     .write = [](const S& s, Lengths, std::string& out) { if (s.rep != 1) out += "X\n"; },
     .switch_help = {p1, 4, "-x    : avvia piu' volte crobots\n"},
     .command_help = {p3, 4, "X    per avviare piu' volte crobots col parametro -m1\n"}},
    {.name = "log",
     .switch_letter = 't', .from_switch = [](S& s, Arg) { s.log = LogMode::fresh; },
     .command_letter = 'T', .from_command = [](S& s, Line) { s.log = LogMode::fresh; },
     .saved_letter = 'T', .from_saved = [](S& s, Line) { s.log = LogMode::continued; },
     .write = [](const S& s, Lengths, std::string& out) { if (s.log != LogMode::none) out += "T\n"; },
     .switch_help = {p1, 6, "-t    : crea il file di log  \n"},
     .command_help = {p3, 6, "T    per conservare il log completo degli incontri (.log)\n"}},
    {.name = "counting program",
     .switch_letter = 'c', .from_switch = [](S& s, Arg arg) { text_switch(arg, s.extcount); },
     .text_switch = true,
     .command_letter = 'C', .from_command = set_extcount,
     .saved_letter = 'C', .from_saved = set_extcount,
     .write = [](const S& s, Lengths, std::string& out) {
       if (!s.extcount.empty()) text_line(out, "C=", s.extcount);
     },
     .whole_line = true,
     .switch_help = {p1, 7, "\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo -a\")\n",
                     "\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo /a\")\n"},
     .command_help = {p3, 7, "C=fileconteggio (da usare in congiunzione all'opzione T - creazione log)\n"
                             "     per usare un programma esterno per l'analisi\n"}},
    {.name = "results file",
     .command_letter = 'D', .from_command = set_fileout,
     .saved_letter = 'D', .from_saved = set_saved_fileout,
     .write = [](const S& s, Lengths, std::string& out) {
       if (s.isfileout) text_line(out, "D=", s.fileout);
     },
     .whole_line = true,
     .command_help = {p3, 5, "D=fileoutput\n     per avere l'aggiornamento su un file diverso dal default (.sco)\n"}},
    // Lines the format's older readers pass over, from here on.
    {.name = "checkpoints",
     .switch_letter = 'k', .from_switch = [](S& s, Arg arg) { set_seconds(arg, s.checkpoint_secs); },
     .command_letter = 'K', .from_command = set_checkpoints,
     .saved_letter = 'K', .from_saved = set_checkpoints,
     .write = [](const S& s, Lengths, std::string& out) {
       if (checkpoint_interval(s) != 1) out += "K=" + number(checkpoint_interval(s)) + "\n";
     },
     .switch_help = {p2, 4, "-k=x  : salvataggio automatico al massimo ogni x secondi (0: nessuno)\n"},
     .command_help = {p3, 8, "K=n  per un salvataggio automatico al massimo ogni n secondi (default 1)\n"}},
    {.name = "run limit",
     .switch_letter = 'u', .from_switch = [](S& s, Arg arg) { set_seconds(arg, s.run_secs); },
     .command_letter = 'U', .from_command = set_run_limit,
     .saved_letter = 'U', .from_saved = set_run_limit,
     .write = [](const S& s, Lengths, std::string& out) {
       if (run_limit(s) > 0) out += "U=" + number(run_limit(s)) + "\n";
     },
     .switch_help = {p2, 5, "-u=x  : ferma il torneo se un'esecuzione di crobots dura oltre x secondi\n"},
     .command_help = {p2, 6, "U=x  nel file di comando, dopo l'ultimo robot: come -u=x (0: nessun limite)\n"}},
    {.name = "log length",
     .saved_letter = 'L', .from_saved = [](S& s, Line line) { set_saved_bytes(line, s.saved_log_bytes); },
     .write = [](const S&, Lengths lengths, std::string& out) {
       if (lengths.log_bytes >= 0) out += "L=" + number(lengths.log_bytes) + "\n";
     }},
    {.name = "results page",
     .switch_letter = 'g', .from_switch = [](S& s, Arg arg) { if (text_switch(arg, s.pagefile)) s.gtest = 1; },
     .text_switch = true,
     .command_letter = 'G', .from_command = [](S& s, Line line) { set_named_file(line, s.pagefile, s.gtest); },
     .saved_letter = 'G', .from_saved = [](S& s, Line line) { set_named_file(line, s.pagefile, s.gtest); },
     .write = [](const S& s, Lengths, std::string& out) {
       if (!s.pagefile.empty()) text_line(out, "G=", s.pagefile);
     },
     .whole_line = true,
     .switch_help = {p2, 12, "-g=x  : pagina dei risultati x in HTML, con la classifica\n"},
     .command_help = {p3, 9, "G=file (o -g=file) per la pagina dei risultati in HTML, con la classifica\n"}},
    {.name = "launcher",
     .switch_letter = 'e', .from_switch = set_launcher,
     .text_switch = true,
     .command_letter = 'E', .from_command = add_launcher,
     .saved_letter = 'E', .from_saved = add_launcher,
     .write = [](const S& s, Lengths, std::string& out) { out += launcher_lines(s); },
     .whole_line = true,
     .linux_only = true,
     .switch_help = {p2, 2, "\"-e=x\": avvia crobots attraverso il lanciatore x (p.es. \"-e=srun -n1\")\n"},
     .command_help = {p3, 11, "E=x  per avviare crobots attraverso il lanciatore x (p.es. E=srun -n1)\n"}},
    {.name = "archive",
     .switch_letter = 'a', .from_switch = [](S& s, Arg arg) { text_switch(arg, s.archive); },
     .text_switch = true,
     .command_letter = 'A',
     .from_command = [](S& s, Line line) { set_named_file(line, s.archive, !s.archive.empty()); },
     .saved_letter = 'R',
     .from_saved = [](S& s, Line line) { set_named_file(line, s.archive, !s.archive.empty()); },
     .write = [](const S& s, Lengths lengths, std::string& out) {
       if (lengths.archive_open) text_line(out, "R=", s.archive);
     },
     .whole_line = true,
     .switch_help = {p2, 11, "-a=x  : archivio dei risultati x (CSV, una riga per esecuzione di crobots)\n"},
     .command_help = {p3, 10, "A=file (o -a=file) per l'archivio dei risultati (CSV)\n"}},
    {.name = "archive length",
     .saved_letter = 'A',
     .from_saved = [](S& s, Line line) { set_saved_bytes(line, s.saved_archive_bytes); },
     .write = [](const S&, Lengths lengths, std::string& out) {
       if (lengths.archive_bytes >= 0) out += "A=" + number(lengths.archive_bytes) + "\n";
     }},
    {.name = "settle",
     .switch_letter = 's', .from_switch = [](S& s, Arg arg) { valued_switch(s, arg, set_settle); },
     .command_letter = 'S', .from_command = set_settle_line,
     .saved_letter = 'S', .from_saved = set_settle_line,
     .write = [](const S& s, Lengths, std::string& out) {
       if (in_rounds(s)) out += "S=" + number(s.settle) + "\n";
     },
     .switch_help = {p2, 7, "-s=x  : a giri, fino a una classifica stabilita al x % (da 51 a 99)\n"},
     .command_help = {p2, 8, "S=x  nel file di comando, dopo l'ultimo robot: come -s=x\n"}},
    {.name = "rounds limit",
     .switch_letter = 'n', .from_switch = [](S& s, Arg arg) { valued_switch(s, arg, set_round_limit); },
     .command_letter = 'N', .from_command = set_limit_line,
     .saved_letter = 'N', .from_saved = set_limit_line,
     .write = write_rounds_limit,
     .switch_help = {p2, 9, "-n=x  : con -s, al massimo x giri (default 10), o x ore con -n=xh\n"},
     .command_help = {p2, 10, "N=x  nel file di comando, dopo l'ultimo robot: come -n=x (N=xh: ore)\n"}},
    {.name = "outputs' name",
     .switch_letter = 'd', .from_switch = [](S& s, Arg arg) { text_switch(arg, s.outstring); },
     .text_switch = true,
     .switch_help = {p1, 1, "-d=x  : files di output del tipo x.sco\n"}},
    {.name = "first robot",
     .switch_letter = 'r', .from_switch = [](S& s, Arg arg) { if (text_switch(arg, s.rob[0])) s.rtest = 1; },
     .text_switch = true,
     .switch_help = {p1, 2, "-r=x.r: aggiunge x.r come primo robot\n"}},
    {.name = "face2face",
     .switch_letter = 'f', .from_switch = [](S& s, Arg) { s.f2f = 1; },
     .switch_help = {p1, 3, "-f    : attiva modalita' Face2Face\n"}},
    {.name = "matches per combination",
     .switch_letter = 'm', .from_switch = [](S& s, Arg arg) { if (numeric_switch(arg, s.mnuminc)) s.mtest = 1; },
     .switch_help = {p1, 5, "-m=x  : x partite per incontro\n"}},
    {.name = "order",
     .switch_letter = 'o', .from_switch = [](S& s, Arg) { s.ordine = 1; },
     .command_letter = 'O', .from_command = [](S& s, Line) { s.ordine = 1; },
     .switch_help = {p1, 8, "-o    : torneo ordinato\n"},
     .command_help = {p3, 2, "O    per avere il torneo in ordine\n"}},
    {.name = "robots limit",
     .switch_letter = 'l', .from_switch = [](S& s, Arg arg) { numeric_switch(arg, s.limrob); },
     .command_letter = 'L',
     .from_command = [](S& s, Line line) { if (has_equals(line) && s.limrob == 0) s.limrob = getval(line); },
     .switch_help = {p1, 9, "-l=x  : torneo completato dai primi x robots\n"},
     .command_help = {p3, 1, "L=n (con n <=numero robot)\n"
                             "     per far giocare solo gli incontri dei primi n robots\n"}},
    {.name = "quiet",
     .switch_letter = 'q', .from_switch = [](S& s, Arg) { s.quiet = 1; },
     .linux_only = true,
     .switch_help = {p1, 10, "-q    : modalita' 'QUIET' per i batch\n"}},
    {.name = "points for a win",
     .switch_letter = 'w', .from_switch = [](S& s, Arg arg) { numeric_switch(arg, s.win); },
     .switch_help = {p1, 11, "-w=x  : assegna x punti per vittoria (default=3)\n"}},
    {.name = "points for a tie",
     .switch_letter = 'p', .from_switch = [](S& s, Arg arg) { numeric_switch(arg, s.pari); },
     .switch_help = {p1, 12, "-p=x  : assegna x punti per il pareggio (default=1)\n"}},
    {.name = "jobs",
     .switch_letter = 'j', .from_switch = set_jobs,
     .linux_only = true,
     .switch_help = {p2, 1, "-j=x  : fino a x esecuzioni di crobots insieme (0: una per processore)\n"}},
    {.name = "progress line",
     .switch_letter = 'b', .from_switch = [](S& s, Arg) { s.progress = true; },
     .linux_only = true,
     .switch_help = {p2, 3, "-b    : una riga di avanzamento sull'errore standard a ogni aggiornamento\n"}},
    {.name = "version",
     .switch_letter = 'v', .shows_version = true,
     .switch_help = {p2, 13, "-v    : mostra la versione del programma (anche --version)\n"}},
};
}  // namespace

std::span<const Option> option_table() { return kOptions; }
