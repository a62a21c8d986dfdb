/* vagabondo: wanders from wall to wall and fires at what it sees */
main()
{
  int dir, range;
  dir = rand(360);
  while (1) {
    drive(dir, 70);
    range = scan(dir, 10);
    if (range > 0) cannon(dir, range);
    if (loc_x() < 50 || loc_x() > 950 || loc_y() < 50 || loc_y() > 950) {
      drive(dir, 0);
      dir = (dir + 135) % 360;
    }
  }
}
