// The refreshes of the standings, told to the outputs; and the results at
// the end.
#include "results/refresh.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"

std::optional<Failure> check_results_file(const std::string& fileout) {
  if (!platform::writable(fileout))
    return Failure{"Errore nella scrittura dei risultati\n", fileout + ": " + std::strerror(errno)};
  return std::nullopt;
}

std::optional<Failure> aggiorna(Sinks& outputs, const ScoreTable& data, Count nr) {
  return outputs.refreshed(Snapshot{data, nr, false});
}

std::optional<Failure> finale(Sinks& outputs, const ScoreTable& data, Count nr) {
  return outputs.refreshed(Snapshot{data, nr, true});
}
