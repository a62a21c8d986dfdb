// The results page (-g, G=): one HTML file with no script and no outside
// resource, rewritten whole at the refreshes (at most once a second) and
// at the end, beside the results file. It shows the progress, the standings with each robot's
// 95 % interval, a bar chart of them and the head-to-head of every pair;
// the intervals and the head-to-head come from the results archive (-a).
#pragma once
#include <string>

#include "qzl/state.h"
#include "results/pace.h"
#include "results/page_stats.h"

// What one page shows beside the score table.
struct PageView {
  Count nr = 0;        // as aggiorna and finale take it: 0 for a tournament played to its end
  bool ended = false;  // written by finale: no time left to show
  SessionPace pace;
  std::string updated;               // the time of this update, as shown
  std::string archive;               // the archive's name; empty: none
  const PageStats* stats = nullptr;  // what the archive gave; nullptr: it could not be read
};

// The page's text.
std::string page_html(const PageView& view);
// Text for HTML: markup characters as references, bytes that are no
// UTF-8 text (and control characters) as U+FFFD.
std::string html_escape(const std::string& text);
// Writes the page when one is asked for, from the start directory: a
// refresh, or with ended the end. Stops the tournament when it cannot.
// At most one page a second is written at the refreshes (each is a new
// file, and a reader sees no more): a refresh that comes sooner leaves its
// page due, which the next refresh, write_due_page or the end writes.
void write_page(Count nr, bool ended);
// Milliseconds until a page left due is to be written (0: now), or -1.
int page_due_ms();
// Writes the page left due once its time has come, from the tournament
// directory, where the engine runs are waited for.
void write_due_page();
// Stops the start when the page cannot be written, before any engine run.
void check_page_file();
