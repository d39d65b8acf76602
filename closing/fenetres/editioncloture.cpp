/*
 * Fills and reads the two report settings of a closing window: the list of parameter sets and the
 * output field. The list carries its own data, with the set's number stored in ItemData beside its
 * text, so the two readers need nothing but the list box. ChargeEditionCloture must run first.
 */
#include "closing/fenetres/editioncloture.h"

#include "closing/rapportcloture.h"
#include "print/impression.h"
#include "print/parametresedition.h"

namespace closing {

void ChargeEditionCloture(forms::ListBox& lstParam, qorctl::StdSais& sortie)
{
    lstParam.Clear();
    const int defaut = print::ParametrageDefautPoste(EditionCloture);
    int choisie = -1;
    for (const print::EntreeParametrage& e : print::EntreesParametrage(EditionCloture, QString())) {
        lstParam.AddItem(e.texte);
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        // The first entry is a fallback that the default replaces when it turns up. With numbers
        // 3, 5, 8 and default 5, the index goes 0, then 1, and stays 1; with default 9 it stays 0.
        if (choisie < 0 || e.numero == defaut) choisie = lstParam.NewIndex();
    }
    if (choisie >= 0) lstParam.ListIndex(choisie);
    sortie.Format(session::MenuSortieEdition());
    // The workstation's default output of the edition, else the program's; the screen when the
    // preferences do not offer it.
    const QString sortieDefaut = print::SortieDefautPoste(EditionCloture);
    sortie.Text(sortieDefaut.isEmpty() ? print::moteurImpression().ModeSortieCourant() : sortieDefaut);
    // A null value after Text means that the menu set by Format just above does not hold that
    // output, so Format has to come first.
    if (sortie.Valeur().isNull()) sortie.Text(QString(print::sortie::Apercu));
}

QList<session::ElementParametrage> ParametragesListe(const forms::ListBox& lstParam)
{
    QList<session::ElementParametrage> l;
    for (int i = 0; i < lstParam.ListCount(); ++i)
        l << session::ElementParametrage { lstParam.List(i), static_cast<int>(lstParam.ItemData(i)) };
    return l;
}

int ParametrageChoisi(const forms::ListBox& lstParam)
{
    return lstParam.ListIndex() >= 0 ? static_cast<int>(lstParam.ItemData(lstParam.ListIndex())) : 0;
}

} // namespace closing
