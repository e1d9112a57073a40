#pragma once
// Where the interface kit comes from. The start-up asks the object factory
// for it by its maker's name; a driver for a real kit registers there. No
// such driver is packaged here, so the maker installed by default makes the
// simulated kit when dw.ini says "interfacekit=simulated" and nothing
// otherwise (the start-up then logs that no kit was found).
namespace dw {

// Registers the simulated kit's maker (unless a kit's maker is registered
// already) and lets the "phidin" and "phidout" indicators read the kit the
// start-up made.
void InstallInterfaceKit();

}  // namespace dw
