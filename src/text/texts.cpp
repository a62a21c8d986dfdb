// The help pages and banner lines, with the DOS build's own wording.
#include "text/texts.h"

#include <cstdio>

#include "qzl/build.h"

// The entries point at string literals, which live as long as the program, so the vector can be
// returned and copied freely. An entry taken from a local std::string would dangle.
std::vector<const char*> help_page_one() {
  std::vector<const char*> page;
  // Outside a template, if constexpr still checks both branches, so each must compile on every
  // platform; only the chosen text reaches the page.
  if constexpr (build::dos) {
    page = {"Uso: Quarzel [switches] [file di comando[.rob]]\n",
            "     Quarzel save|quit|agg [nometorneo]\n"};
  } else {
    page = {"Uso: qzl [switches] [file di comando[.rob]]\n",
            "     qzl save|quit|agg [nometorneo]\n"};
  }
  page.insert(page.end(), {
      "Per default il file di comando e' torneo.rob\n\n",
      "Switches:\n\n",
      "-d=x  : files di output del tipo x.sco\n",
      "-r=x.r: aggiunge x.r come primo robot\n",
      "-f    : attiva modalita' Face2Face\n",
      "-x    : avvia piu' volte crobots\n",
      "-m=x  : x partite per incontro\n",
      "-t    : crea il file di log  \n",
  });
  // The two texts differ only in the style of the example's last switch, /a or -a. The inner
  // quotes are part of what the user types, because the value holds blanks.
  if constexpr (build::dos)
    page.push_back("\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo /a\")\n");
  else
    page.push_back("\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo -a\")\n");
  page.insert(page.end(), {
      "-o    : torneo ordinato\n",
      "-l=x  : torneo completato dai primi x robots\n",
  });
  if constexpr (!build::dos) page.push_back("-q    : modalita' 'QUIET' per i batch\n");
  // The last entry opens with two line ends, which count as rows. The page comes to 21 rows, or 20
  // on DOS where -q is left out; a new switch here must keep it within the 24.
  page.insert(page.end(), {
      "-w=x  : assegna x punti per vittoria (default=3)\n",
      "-p=x  : assegna x punti per il pareggio (default=1)\n",
      "\n\nQuesti switches hanno la priorita' su quelli inseriti nel file di comando\n",
  });
  return page;
}

// The switches that came after the first page was full: a page of their
// own, so that every page fits a screen of 24 rows.
std::vector<const char*> help_page_more() {
  std::vector<const char*> page = {"Altri switches:\n\n"};
  if constexpr (!build::dos) {
    page.push_back("-j=x  : fino a x esecuzioni di crobots insieme (0: una per processore)\n");
    page.push_back("\"-e=x\": avvia crobots attraverso il lanciatore x (p.es. \"-e=srun -n1\")\n");
    page.push_back("-b    : una riga di avanzamento sull'errore standard a ogni aggiornamento\n");
  }
  // The -s entry holds a bare percent sign, so these texts must be printed as data, as
  // console_banner does with "%s", never as a format. With the heading's blank row the page takes
  // 15 rows, 12 on DOS.
  page.insert(page.end(), {
      "-k=x  : salvataggio automatico al massimo ogni x secondi (0: nessuno)\n",
      "-u=x  : ferma il torneo se un'esecuzione di crobots dura oltre x secondi\n",
      "U=x  nel file di comando, dopo l'ultimo robot: come -u=x (0: nessun limite)\n",
      "-s=x  : a giri, fino a una classifica stabilita al x % (da 51 a 99)\n",
      "S=x  nel file di comando, dopo l'ultimo robot: come -s=x\n",
      "-n=x  : con -s, al massimo x giri (default 10), o x ore con -n=xh\n",
      "N=x  nel file di comando, dopo l'ultimo robot: come -n=x (N=xh: ore)\n",
      "-a=x  : archivio dei risultati x (CSV, una riga per esecuzione di crobots)\n",
      "-g=x  : pagina dei risultati x in HTML, con la classifica\n",
      "-v    : mostra la versione del programma (anche --version)\n",
  });
  return page;
}

std::vector<const char*> help_page_two() {
  // The first two literals have no comma between them and form one entry. It ends in five blanks
  // without a line end, so the next entry continues the same row: entries are not rows, and they
  // must be printed in order with nothing added between them.
  std::vector<const char*> page = {
      "Opzioni da inserire dopo l'ultimo robot, obbligatoriamente senza spazi:\n"
      "L=n (con n <=numero robot)\n     ",
      "per far giocare solo gli incontri dei primi n robots\n",
      "O    per avere il torneo in ordine\n",
      "M=n  per avere l'aggiornamento della situazione ogni n incontri (default 100)\n",
      "X    per avviare piu' volte crobots col parametro -m1\n",
      "D=fileoutput\n     per avere l'aggiornamento su un file diverso dal default (.sco)\n",
      "T    per conservare il log completo degli incontri (.log)\n",
      "C=fileconteggio (da usare in congiunzione all'opzione T - creazione log)\n"
      "     per usare un programma esterno per l'analisi\n",
      "K=n  per un salvataggio automatico al massimo ogni n secondi (default 1)\n",
      "G=file (o -g=file) per la pagina dei risultati in HTML, con la classifica\n",
      "A=file (o -a=file) per l'archivio dei risultati (CSV)\n",
  };
  // The command-file form of the -e switch, left out on DOS just as help_page_more leaves out -e.
  if constexpr (!build::dos)
    page.push_back("E=x  per avviare crobots attraverso il lanciatore x (p.es. E=srun -n1)\n");
  return page;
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
