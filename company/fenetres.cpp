#include "company/fenetres.h"

#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/controles.h"

namespace company {

using namespace forms;

bool OuvreFenetreEnfant(Form& enfant, bool modal)
{
    Form* appelant = Screen::ActiveForm();
    if (appelant == &enfant) appelant = nullptr;
    if (modal) {
        enfant.Show(vbModal);
        return true;
    }
    if (appelant) appelant->Enabled(false);
    enfant.Show(vbModeless);
    if (appelant) {
        // The caller comes back once the child is gone.
        while (enfant.Loaded() && enfant.Visible())
            DoEvents();
        if (appelant->Loaded()) appelant->Enabled(true);
    }
    return true;
}

void AttendFermetureForm(const QString& nom)
{
    auto ouverte = [&nom] {
        for (Form* f : Forms())
            if (f->Name().compare(nom, Qt::CaseInsensitive) == 0 && f->Loaded() && f->Visible()) return true;
        return false;
    };
    while (ouverte())
        DoEvents();
}

void GereTouches(Form& fenetre, int& KeyCode, int Shift)
{
    QStringList noms;
    switch (KeyCode) {
    case vbKeyReturn:
        noms = { QStringLiteral("ENTREE"), QStringLiteral("ENTRÉE"), QStringLiteral("ENTER") };
        break;
    case vbKeyEscape:
        noms = { QStringLiteral("ECHAP"), QStringLiteral("ESC"), QStringLiteral("ECH"),
            QStringLiteral("ESCAPE") };
        break;
    case vbKeyAdd:
        noms = { QStringLiteral("+") };
        break;
    case vbKeySubtract:
        noms = { QStringLiteral("-") };
        break;
    default:
        if (KeyCode >= vbKeyF2 && KeyCode <= vbKeyF12)
            noms = { QStringLiteral("F%1").arg(KeyCode - vbKeyF1 + 1) };
        break;
    }
    if (noms.isEmpty() || Shift != 0) return;
    for (Control* c : fenetre.Controls()) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (!b || c->Name().compare(QLatin1String("Bouton"), Qt::CaseInsensitive) != 0) continue;
        const QString cle = b->Caption().section(QLatin1Char(';'), 1).trimmed().toUpper();
        if (cle.isEmpty() || !noms.contains(cle) || !b->Visible() || !b->Enabled()) continue;
        KeyCode = 0;
        b->appuie();
        return;
    }
}

} // namespace company
