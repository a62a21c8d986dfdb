// The tournament directory with every robot in it.
#pragma once

// Creates the tournament directory, or recovers one a run that died left
// (when it and its lock file are the user's alone), and puts every robot
// into it; a fault of the robot list (status 0 command file, 1 save file)
// is errore(status).
void build_tournament_dir(int status);
