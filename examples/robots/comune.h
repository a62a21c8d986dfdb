/* shared by the preprocessed robots */
#define SPEED 60
#define TURN(a) (((a) + 90) % 360)
