#pragma once
// The program's MDI frame: a window whose inner area holds the MDI children (windows whose
// MDIChild is set), with Arrange and the active child.

#include "platform/forms/fenetre.h"

class QMdiArea;

namespace forms {

constexpr int vbCascade = 0;
constexpr int vbTileHorizontal = 1;
constexpr int vbTileVertical = 2;
constexpr int vbArrangeIcons = 3;

class MDIForm : public Form
{
public:
    explicit MDIForm(const QString& name);
    ~MDIForm() override;

    // Cascade, tile horizontal (children one above the other), tile vertical (side by side).
    void Arrange(int disposition);
    // The active child, or null.
    Form* ActiveForm() const;
    QList<Form*> enfants() const;

    QMdiArea* zoneMdi() const;
    // The MDI frame of the program (the last one created), or null.
    static MDIForm* cadre();

    // The run time's own calls.
    void creeZone();
    static void accueille(Form& enfant);
    bool fermeCadre(int mode);

private:
    QMdiArea* m_zone = nullptr;
};

} // namespace forms
