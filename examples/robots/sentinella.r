/* sentinella: stays in its corner and scans all around */
main()
{
  int angle;
  angle = 0;
  while (1) {
    if (scan(angle, 10) > 0)
      cannon(angle, scan(angle, 10));
    angle = (angle + 20) % 360;
  }
}
