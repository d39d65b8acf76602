/*
 * Fills and reads the pairs of label and entry field that show a table's supplementary fields.
 * DisposeRubSup gives each field a tag, and LitValeursRubSup and EcritValeursRubSup later find the
 * database field through that tag, so the layout must come first. The last index it returns bounds
 * the loops of the other functions. Errors are caught pair by pair, so one failing field does not
 * stop the rest.
 */
#include "core/fenetres/supplements.h"

#include "core/supplements.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/vb/erreur.h"

#include <QFontMetrics>
#include <QWidget>

namespace core {

namespace {

    constexpr int MargeOnglet = 300;

    // The width of the tab control "Onglet" of the window in twips, 0 when it has none.
    int largeurOnglet(forms::Form& f)
    {
        try {
            forms::Control* o = f.controle(QStringLiteral("Onglet"));
            if (!o || !o->widget()) return 0;
            // Qt gives the width in pixels and the form controls count in twips, so it is
            // converted here.
            return o->widget()->width() * forms::Screen::TwipsPerPixelX;
        } catch (const vb::Erreur&) {
            return 0;
        }
    }

} // namespace

int LargeurCaractereRubSup(forms::ControlArray<qorctl::StdSais>& RubSup)
{
    // Element 0 must exist: its font sets the character width for the whole tab.
    qorctl::StdSais& premiere = RubSup(0);
    return premiere.widget() ? QFontMetrics(premiere.widget()->font()).horizontalAdvance(u'0') * forms::Screen::TwipsPerPixelX
                             : 120;
}

int ChargeRubSup(const dao::Recordset& rs, forms::ControlArray<qorctl::StdLabel>& TxtSup,
    forms::ControlArray<qorctl::StdSais>& RubSup)
{
    return DisposeRubSup(DecritRubSup(rs, LargeurCaractereRubSup(RubSup)), TxtSup, RubSup);
}

int DisposeRubSup(const QList<RubriqueSupplementaire>& rubriques, forms::ControlArray<qorctl::StdLabel>& TxtSup,
    forms::ControlArray<qorctl::StdSais>& RubSup)
{
    const int onglet = largeurOnglet(RubSup.Parent());
    int dernier = -1;
    for (const RubriqueSupplementaire& r : rubriques) {
        // The index rises before the pair is built, so a pair that fails keeps its number and the
        // next description does not slide into its place.
        ++dernier;
        try {
            qorctl::StdLabel& texte = TxtSup.existe(dernier) ? TxtSup(dernier) : TxtSup.Load(dernier);
            qorctl::StdSais& saisie = RubSup.existe(dernier) ? RubSup(dernier) : RubSup.Load(dernier);
            texte.Caption(r.libelle);
            saisie.Tag(r.tag());
            // A negative type leaves the field's type, format and width as they were.
            if (r.typeChamp >= 0) {
                saisie.TypeChamp(r.typeChamp);
                saisie.Format(r.format);
                int largeur = r.largeur;
                // With a tab 6000 twips wide and a label of 1500, the field gets at most 6000 -
                // 1500 - 300 = 4200. A tab width of 0 sets no limit.
                if (r.texte && r.typeChamp == 0 && onglet > 0)
                    largeur = std::min(largeur, onglet - static_cast<int>(texte.Width()) - MargeOnglet);
                // A label that leaves no room makes the result zero or negative; the field then
                // keeps its present width.
                if (largeur > 0) saisie.Width(largeur);
            }
            texte.Visible(true);
            saisie.Visible(true);
        } catch (const vb::Erreur&) {
        }
    }
    return dernier;
}

void LitValeursRubSup(const dao::Recordset& rs, forms::ControlArray<qorctl::StdSais>& RubSup, int dernier)
{
    for (int k = 0; k <= dernier; ++k) {
        try {
            qorctl::StdSais& s = RubSup(k);
            const vb::Variant v = ValeurRubSup(rs, ChampDuTag(s.Tag()));
            // Type 1 fields hold a number and go through ValeurNum, here as in EcritValeursRubSup;
            // the others hold text, and Null shows as an empty one.
            if (s.TypeChamp() == 1)
                s.ValeurNum(vb::CDbl(v));
            else
                s.Text(v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
        } catch (const vb::Erreur&) {
        }
    }
}

void EcritValeursRubSup(dao::Recordset& rs, forms::ControlArray<qorctl::StdSais>& RubSup, int dernier)
{
    for (int k = 0; k <= dernier; ++k) {
        try {
            qorctl::StdSais& s = RubSup(k);
            const vb::Variant v = s.TypeChamp() == 1 ? vb::Variant(s.ValeurNum()) : vb::Variant(s.Text());
            EcritValeurRubSup(rs, ChampDuTag(s.Tag()), v);
        } catch (const vb::Erreur&) {
        }
    }
}

bool VerifRubSupObligatoires(forms::ControlArray<qorctl::StdLabel>& TxtSup, forms::ControlArray<qorctl::StdSais>& RubSup,
    int dernier)
{
    QList<EtatRubSup> etats;
    for (int k = 0; k <= dernier; ++k) {
        if (!RubSup.existe(k)) continue;
        qorctl::StdSais& s = RubSup(k);
        // A field without its label still counts, with an empty caption. The decision itself is
        // left to the overload that takes these states.
        etats.append({ TxtSup.existe(k) ? TxtSup(k).Caption() : QString(), s.Visible(), s.TypeChamp(), s.Format(),
            s.Text().trimmed().isEmpty() });
    }
    return VerifRubSupObligatoires(etats);
}

void BasculeTagRubSup(forms::ControlArray<qorctl::StdSais>& RubSup, int mode, QStringList& tags, int dernier)
{
    while (tags.size() <= dernier) tags.append(QString());
    for (int k = 0; k <= dernier; ++k) {
        if (!RubSup.existe(k)) continue;
        qorctl::StdSais& s = RubSup(k);
        if (!s.Visible() || s.TypeChamp() != 1) continue;
        if (mode == 0) {
            // After the switch the tag is "MS", without the slashes, so a second call in mode 0
            // skips the field and does not overwrite the saved tag.
            if (!s.Tag().contains(QStringLiteral("//MS"))) continue;
            tags[k] = s.Tag();
            s.Tag(QStringLiteral("MS"));
        } else if (mode == -1 && !tags[k].isEmpty()) {
            // An empty saved tag means the field was never switched, so its own tag stays.
            s.Tag(tags[k]);
        }
    }
}

} // namespace core
