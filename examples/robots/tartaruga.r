/* tartaruga: slow and careful */
main()
{
  int angle;
  angle = 45;
  while (1) {
    drive(angle, 20);
    if (scan(angle, 20) > 0) cannon(angle, scan(angle, 20));
    angle = 360 - angle;
  }
}
