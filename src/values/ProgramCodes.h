#pragma once
// The program and system label codes: the program's folders, version, skin
// and screens, the processor load and the memory figures.
namespace dw {

class LabelFamilies;

void RegisterProgramCodes(LabelFamilies& families);

}  // namespace dw
