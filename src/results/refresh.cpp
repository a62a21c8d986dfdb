// The refreshes of the standings, told to the outputs; and the results at
// the end.
#include "results/refresh.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"

std::optional<Failure> check_results_file() {
  if (!platform::writable(ts.fileout))
    return Failure{"Errore nella scrittura dei risultati\n", ts.fileout + ": " + std::strerror(errno)};
  return std::nullopt;
}

std::optional<Failure> aggiorna(Sinks& outputs, Count nr) { return outputs.refreshed(Snapshot{ts.data, nr, false}); }

std::optional<Failure> finale(Sinks& outputs, Count nr) { return outputs.refreshed(Snapshot{ts.data, nr, true}); }
