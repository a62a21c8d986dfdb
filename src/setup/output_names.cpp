/*
 * Gathers the tournament's file names, each with its Italian label, and compares them pairwise
 * with platform::same_file, ending the start at the first match. The names come from ts and the
 * naming functions, so derive_names must have run before.
 */
#include "setup/output_names.h"

#include <string>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/places.h"
#include "platform/file_identity.h"
#include "qzl/state.h"
#include "setup/journal.h"
#include "setup/startup.h"

void check_output_names() {
  std::vector<std::pair<std::string, const char*>> files = {
      {ts.fileout, "il file dei risultati"},     {save_file_name(), "il file di salvataggio"},
      {lock_file_name(), "il file di blocco"},   {ts.dirstring, "la directory del torneo"},
      {ts.robstring, "il file dei comandi"},     {journal_file_name(), "il diario dei salvataggi"}};
  if (!ts.pagefile.empty()) files.emplace_back(ts.pagefile, "la pagina dei risultati");
  if (!ts.archive.empty()) files.emplace_back(ts.archive, "l'archivio dei risultati");
  if (ts.log != LogMode::none) files.emplace_back(log_file_name(), "il log");
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j)
      if (platform::same_file(files[i].first, files[j].first)) {
        // Nothing was played: the directory just made goes again.
        take_down_tournament_dir();
        // The later entry's label comes first. With -d=x.dat the results file and the save file
        // are both x.dat: "e' sia il file di salvataggio sia il file dei risultati".
        fatal("\nDue file del torneo hanno lo stesso nome\n",
              files[j].first + ": e' sia " + files[j].second + " sia " + files[i].second);
      }
}
