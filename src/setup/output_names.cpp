/*
 * Gathers the names of the tournament's files, each with the Italian phrase that describes it, and
 * compares them pair by pair; the first two that are one file take the directory down and become
 * the failure returned.
 */
#include "setup/output_names.h"

#include <string>
#include <utility>
#include <vector>

#include "core/places.h"
#include "platform/file_identity.h"
#include "qzl/state.h"
#include "setup/journal.h"
#include "setup/startup.h"

std::optional<Failure> check_output_names(const TournamentState& s) {
  std::vector<std::pair<std::string, const char*>> files = {
      {s.fileout, "il file dei risultati"},      {save_file_name(s.dirstring), "il file di salvataggio"},
      {lock_file_name(s.dirstring), "il file di blocco"},   {s.dirstring, "la directory del torneo"},
      {s.robstring, "il file dei comandi"},      {journal_file_name(s.dirstring), "il diario dei salvataggi"}};
  // The page and the archive join only when named, so two unset names are not taken for one file.
  if (!s.pagefile.empty()) files.emplace_back(s.pagefile, "la pagina dei risultati");
  if (!s.archive.empty()) files.emplace_back(s.archive, "l'archivio dei risultati");
  if (s.log != LogMode::none) files.emplace_back(log_file_name(s.dirstring), "il log");
  // Starting j after i compares each pair once and no entry with itself.
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j)
      if (platform::same_file(files[i].first, files[j].first)) {
        // Nothing was played: the directory just made goes again.
        take_down_tournament_dir(std::span(s.srob.data(), static_cast<std::size_t>(s.numrob)));
        return Failure{"\nDue file del torneo hanno lo stesso nome\n",
                       files[j].first + ": e' sia " + files[j].second + " sia " + files[i].second};
      }
  return std::nullopt;
}
