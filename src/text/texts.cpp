// The help pages' frames and banner lines, with the DOS build's own wording.
#include "text/texts.h"

#include <cstdio>

#include "qzl/state.h"

std::string help_heading(int page) {
  if (page == 1) {
    const std::string usage = build::dos ? "Uso: Quarzel [switches] [file di comando[.rob]]\n"
                                           "     Quarzel save|quit|agg [nometorneo]\n"
                                         : "Uso: qzl [switches] [file di comando[.rob]]\n"
                                           "     qzl save|quit|agg [nometorneo]\n";
    return usage + "Per default il file di comando e' torneo.rob\n\nSwitches:\n\n";
  }
  // The switches that came after the first page was full: a page of their
  // own, so that every page fits a screen of 24 rows.
  if (page == 2) return "Altri switches:\n\n";
  char heading[160];
  std::snprintf(heading, sizeof heading,
                "\nIl file di comando deve contenere:\nnumero robot\nnumero partite per incontro\n"
                "robot del torneo (max %d, comprensivi di path)\n\n", kHelpRobots);
  return std::string(heading) + "Opzioni da inserire dopo l'ultimo robot, obbligatoriamente senza spazi:\n";
}

const char* help_footing(int page) {
  return page == 1 ? "\n\nQuesti switches hanno la priorita' su quelli inseriti nel file di comando\n" : "";
}

std::vector<const char*> credit_lines() {
  return {
      "Gestore di tornei per CROBOTS\n",
      "Realizzato dagli sviluppatori di qzl, software libero\n",
      "Segnalazioni e suggerimenti: vedere il file README\n",
  };
}

// A list apart from credit_lines: console_banner prints only that one, so a caller that wants
// these lines has to ask for them.
std::vector<const char*> engine_credit_lines() {
  return {
      "CROBOTS, il motore dei combattimenti, e' opera del suo autore:\n",
      "a lui va il nostro ringraziamento.\n",
  };
}

void console_banner(const std::string& version) {
  std::printf("\n\n\n\n\nCROBOTS %s\n", version.c_str());
  // The credit lines bring their own line ends, so nothing is added here.
  for (const char* line : credit_lines()) std::printf("%s", line);
  std::printf("\n\n\n");
}
