/* cacciatore: closes in on the first robot it finds */
main()
{
  int angle, range;
  angle = 0;
  while (1) {
    range = scan(angle, 5);
    if (range > 0) {
      cannon(angle, range);
      drive(angle, 50);
    } else {
      angle = (angle + 10) % 360;
    }
  }
}
