/*
 * Keeps the fields of a payment terms line consistent, in two forms. The Applique functions change
 * one field of a stored line and adjust those that depend on it; ControleLignesReglement then
 * judges the lines together. PrepareLigne adapts a grid line to its type and decides which cells
 * open, and the two cell checks return a refusal text or an empty string. No state is kept between
 * calls: the caller holds the line, the total and the defaults.
 */
#include "accounts/reglements.h"

#include "core/valeurs.h"

namespace accounts {

namespace {

    constexpr int JoursParMois = 30;

    bool comptantOuVide(const QString& t) { return t.isEmpty() || t == u"C"; }

} // namespace

void AppliquePour(LigneReglement& l, double pour)
{
    l.pour = pour;
    // The whole line is reset, so a type or days set earlier are lost; another percentage leaves
    // them as they are.
    if (pour == 0) l = LigneReglement();
}

void AppliqueTypeP(LigneReglement& l, const QString& type)
{
    l.typeP = type;
    if (type == u"C") {
        l.jour = 0;
        l.nj = 0;
        l.moisEntier = false;
    } else if (type == u"N") {
        l.jour = 0;
    } else if (type == u"D") {
        l.moisEntier = true;
    }
}

void AppliqueNj(LigneReglement& l, int nj)
{
    l.nj = nj;
    // 30 days on a cash line give "N", while an "L" line keeps its type; 0 days turn "L" into "C".
    // typeP is assigned directly, so jour and moisEntier keep their values.
    if (nj != 0 && comptantOuVide(l.typeP))
        l.typeP = QStringLiteral("N");
    else if (nj == 0 && !comptantOuVide(l.typeP))
        l.typeP = QStringLiteral("C");
}

QString ControleLignesReglement(const LignesDeReglement& lignes)
{
    double somme = 0;
    for (const LigneReglement& l : lignes) {
        somme += l.pour;
        if (l.nj == 0 && !comptantOuVide(l.typeP))
            return QStringLiteral("Pour un type de paiement non compant,") + QStringLiteral("@le nombre de jour doit être renseigné !");
        if (l.nj != 0 && l.moisEntier && l.nj % JoursParMois != 0)
            return QStringLiteral("Pour un type de calcul en mois entier,") + QStringLiteral("@le nombre de jour doit être un multiple de 30,")
                + u'@' + u' ' + QString::number(l.nj / JoursParMois * JoursParMois) + QStringLiteral(" par exemple.");
    }
    // Rounded because percentages held in single precision may miss 100 by a tiny fraction. 33.33
    // + 33.33 + 33.34 passes; three times 33.33 gives 99.99 and is refused.
    if (core::Arrondi(somme, 2) != 100) return QStringLiteral("La somme des pourcentages doit être égale à 100 !");
    return {};
}

void PrepareLigne(LigneGrilleReglement& l, const QString& type, const DefautsReglement& d)
{
    const QString modesComptant = ModesComptant + QStringLiteral(";#F");
    const QString tousModes = ModesPaiement + QStringLiteral(";#F");
    l.t = type;
    l.tOuvert = true;
    if (type.isEmpty()) {
        l.tOuvert = l.pour != 0;
        l.mp.clear();
        l.nj = 0;
        l.jour = 0;
        l.me.clear();
        l.mpOuvert = l.njOuvert = l.jourOuvert = l.meOuvert = false;
        return;
    }
    if (type == u"C") {
        // The list marks each means by '&' before its letter: "B" is found in "Carte &Bancaire",
        // while "L" is absent and gives way to the default.
        if (l.mp.isEmpty() || !ModesComptant.contains(u'&' + l.mp)) l.mp = d.modeP;
        l.formatMP = modesComptant;
        l.mpOuvert = true;
        l.nj = 0;
        l.njOuvert = false;
        l.jour = 0;
        l.jourOuvert = false;
        l.me = QStringLiteral("N");
        l.meOuvert = false;
    } else {
        if (l.mp.isEmpty()) l.mp = d.modeP;
        l.formatMP = tousModes;
        l.mpOuvert = true;
        l.meOuvert = true;
        l.njOuvert = true;
        if (type == u"F") {
            if (l.me.isEmpty()) l.me = d.moisEntier;
            l.formatNJ = QStringLiteral("3.0;>0;B");
        } else {
            if (type != u"D" && l.me.isEmpty()) l.me = d.moisEntier;
            if (l.nj == 0) l.nj = d.nj;
            // Type D takes the same days format as N, L and M: days are required for it too.
            l.formatNJ = QStringLiteral("3.0;>1;B");
        }
        if (type == u"N" || type == u"F" || type == u"D") {
            l.jour = 0;
            l.jourOuvert = false;
        } else {
            if (l.jour == 0) l.jour = d.jour;
            l.jourOuvert = true;
        }
    }
    // Whole months bring the days down to a multiple of 30: 75 becomes 60. Below 30 the integer
    // division gives 0, which is raised to 30 so that the line keeps some days.
    if (l.me == u"O" && l.nj != 0 && l.nj % JoursParMois != 0) {
        l.nj = l.nj / JoursParMois * JoursParMois;
        if (l.nj == 0) l.nj = JoursParMois;
    }
}

QString ControleNombreJours(int nj, const QString& moisEntier, const QString& type)
{
    if (moisEntier == u"O" && nj % JoursParMois != 0)
        return QStringLiteral("!#Vous avez défini un mode de calcul en mois entier.@")
            + QStringLiteral("Le nombre de jours saisis doit être un multiple de 30.") + QStringLiteral("@(Par exemple : 30, 60, 90...)");
    // 0 passes the whole-months test above, being a multiple of 30, so it is refused here; "F"
    // alone may have no days.
    if (type != u"F" && nj == 0)
        return QStringLiteral("!#Vous devez définir le nombre de jours séparant la date@")
            + QStringLiteral("de facturation de la date de paiement. @") + QStringLiteral("Pour le type de paiement sélectionné (") + type
            + QStringLiteral(")@") + QStringLiteral("le nombre de jours ne peut être nul.@")
            + QStringLiteral("En pratique il est de 30, 60, 90 jours...");
    return {};
}

QString ControleJourDuMois(int jour, const QString& type)
{
    if (jour != 0) return {};
    const QString debut = QStringLiteral("!#Vous devez définir le jour de tombée de l'échéance@");
    if (type == u"L")
        return debut + QStringLiteral("Celui-ci est obligatoire pour un type de paiement 'Net Le'.@")
            + QStringLiteral("Par exemple : 60 jours net Le 10.");
    if (type == u"M")
        return debut + QStringLiteral("Celui-ci est obligatoire pour un type de paiement 'Fin de mois le'.@")
            + QStringLiteral("Par exemple : 60 jours Fin de mois Le 10.");
    return {};
}

double PourcentagePropose(double total)
{
    // With 33.33 already entered, 66.67 is proposed; a total of 100 or more gives 0 rather than a
    // negative rest.
    return total < 100 ? core::Arrondi(100 - total, 2) : 0;
}

double Total2(double total)
{
    return core::Arrondi(total, 2);
}

} // namespace accounts
