#pragma once
// Who this workstation is among those sharing the data folder, for the layers below the company
// layer that keep files of their own per workstation (the grid's temporary sort tables). The
// company layer, which keeps the task registry, installs its answer as the registry is made; the
// default stands for a program without one: no letter.

#include <QString>

namespace core {

class IdentitePoste
{
public:
    virtual ~IdentitePoste() = default;
    // This workstation's letter in the task registry ("" before it has one).
    virtual QString Lettre() const { return {}; }
};
// nullptr goes back to the default; the caller keeps ownership.
void installeIdentitePoste(IdentitePoste* identite);
IdentitePoste& identitePoste();

} // namespace core
