#pragma once
// The reset the phone link makes each time it starts (at its first start and
// after "resume_rozed"): the lists marked changed written first, list file
// paths, the call preset, the captions,
// the link and phone status, the phone settings brought into range, and
// empty lists (but one whose changes could not be written). The current entry, the selected contact, SmsSendState, the
// phone program's version and its book ids are kept. A list folder named
// without its final "/" and a `phonebooksencoding` the list files cannot be
// written in each get a warning in the debug log.
namespace dw {

void InitPhoneLink();

}  // namespace dw
