#pragma once
// Memory figures for labels, in bytes, read anew on every call through the
// system's memory reader. 0 when the reader does not answer.
namespace dw {

double AvailPhysMem();
double TotalPhysMem();
double AvailPageFile();
double TotalPageFile();
double AvailMemTotal();  // AvailPageFile + AvailPhysMem
double TotalMemTotal();  // TotalPhysMem + TotalPageFile
// AvailMemTotal / TotalMemTotal x 100 as a whole number (0..100); 0 when a
// figure cannot be read or the total is 0.
double FreeMemPercent();

}  // namespace dw
