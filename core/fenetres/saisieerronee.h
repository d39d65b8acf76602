#pragma once
// A field left while its control reports a typing error: its value at focus back, then its
// message (MsgErreurSaisie). False when there was no error.

namespace qorctl {
class StdSais;
}

namespace core {

bool RemetSaisieErronee(qorctl::StdSais& champ);

} // namespace core
