#pragma once
// The angle helpers of the sun-time computation: degree trigonometry and
// its own arctangent and arccosine forms, whose branches the sun times
// rely on (ATan2 answers -90..270 degrees, not -180..180).
namespace dw::sun {

double SinD(double x);
double CosD(double x);
double ACosD(double x);
double ATan2D(double y, double x);
// x brought into the range above 0 up to 360: 0 gives 360, -30 gives 330.
double Rev360(double x);
// Radians: the arctangent of y / x, plus pi when x < 0; x = 0 gives 3pi/2
// for y < 0, else pi/2.
double ATan2(double y, double x);
// Radians, from the arctangent: 0..pi for -1..1.
double ACos(double x);
// The square root, 0 for anything not above 0.
double SafeSqr(double x);
// The greatest whole number not above x.
double Int(double x);

// Days from 2000-01-00 on the calendar count of the sun formulas: whole
// divisions, (m + 9) / 12 is 0 in January and 1 from March.
long DayNumber(int year, int month, int day);

}  // namespace dw::sun
