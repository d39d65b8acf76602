/*
 * Answers the financial module's calls from two public lists, which a test can fill beforehand and
 * read back afterwards. Writes and deletions first add their line to `appels`, then return false
 * if `refus` is set, so a refused call is on record while the lists stay as they were. Lookups,
 * permission checks and reservations add no line. Due dates fall into two groups: those with an
 * empty `origine` are found by entry number, the others by origin and document reference.
 */
#pragma once
// The separate financial module in memory, for the tests of voucher entry and of the due-date
// split: a company linked to it, its due dates and payments kept in lists, every call counted.
//
//     ModuleFinancierMemoire module;
//     entry::installeModuleFinancier(&module);
//     module.echeances << ...;
//     ... entry::EcritEntetePiece(...) ...
//     EXPECT_EQ(module.echeances.at(0).dateP, ...);
//     entry::installeModuleFinancier(nullptr);

#include "core/ini.h"
#include "entry/financier.h"

#include <QList>
#include <QSet>
#include <QStringList>

class ModuleFinancierMemoire : public entry::ModuleFinancier
{
public:
    bool lie = true;
    QList<entry::EcheanceFinanciere> echeances;
    QList<entry::ReglementFinancier> reglements;
    // The calls made, one line each ("EcritEcheance 12", "SupprimeEcheances C 7"...).
    QStringList appels;
    // Makes the next writes or deletions fail with this message.
    QString refus;
    // Payments too: ReglementModifiable consults the same set.
    QSet<long> nonModifiables; // entry numbers whose due dates are paid

    bool Lie() override { return lie; }

    // A due date of 1000 by bill ("T") that the commercial management program ("GESCOM", recorded
    // under "APPCLI" of the company's Ste.ini) keeps for its document `reference`.
    entry::EcheanceFinanciere& ajouteEcheanceGescom(const QString& reference, const vb::Variant& date)
    {
        // Written to the ini file, not to this object, so the entry does not go away with the
        // module.
        core::EcritIniAux(QStringLiteral("APPCLI"), QStringLiteral("GESCOM"), QStringLiteral("C:\\Gescom\\SOC1"));
        entry::EcheanceFinanciere e;
        e.numEch = 90;
        e.numero = 1;
        e.origine = QStringLiteral("GESCOM");
        e.refDoc = reference;
        e.dateE = date;
        e.modeP = QStringLiteral("T");
        e.mtDev = 1000;
        echeances << e;
        // A reference into the list itself, so a test can adjust the due date in place. Finish
        // with it before adding or removing due dates, which may move the elements.
        return echeances.last();
    }

    std::optional<entry::ReglementFinancier> Reglement(const QString& genre, long numEcr) override
    {
        for (const entry::ReglementFinancier& r : reglements)
            if (r.numEcr == numEcr && r.genre == genre) return r;
        return std::nullopt;
    }
    bool EcritReglement(const entry::ReglementFinancier& r) override
    {
        appels << QStringLiteral("EcritReglement %1").arg(r.numEcr);
        if (!refus.isEmpty()) return false;
        // Entry number and `genre` together identify a payment: a second write for the same pair
        // replaces the first, so the list does not grow.
        for (entry::ReglementFinancier& existant : reglements)
            if (existant.numEcr == r.numEcr && existant.genre == r.genre) {
                existant = r;
                return true;
            }
        reglements << r;
        return true;
    }
    bool SupprimeReglement(const QString& genre, long numEcr) override
    {
        appels << QStringLiteral("SupprimeReglement %1 %2").arg(genre).arg(numEcr);
        if (!refus.isEmpty()) return false;
        // Backwards, because removeAt shifts the later elements down and a forward loop would skip
        // the one after each removal. Finding nothing to remove still counts as success.
        for (qsizetype i = reglements.size() - 1; i >= 0; --i)
            if (reglements[i].numEcr == numEcr && reglements[i].genre == genre) reglements.removeAt(i);
        return true;
    }
    QList<entry::EcheanceFinanciere> Echeances(const QString& genre, long numEcr) override
    {
        QList<entry::EcheanceFinanciere> r;
        // A due date with an empty `genre` answers for whichever one is asked; one that has an
        // origin is left to EcheancesOrigine.
        for (const entry::EcheanceFinanciere& e : echeances)
            if (e.origine.isEmpty() && e.numEcr == numEcr && (e.genre.isEmpty() || e.genre == genre)) r << e;
        return r;
    }
    QList<entry::EcheanceFinanciere> EcheancesOrigine(
        const QString& cleOrigine, const QString& genre, const QString& reference) override
    {
        QList<entry::EcheanceFinanciere> r;
        // The entry number plays no part here. An empty `cleOrigine` finds nothing, since due
        // dates without an origin are excluded first.
        for (const entry::EcheanceFinanciere& e : echeances)
            if (!e.origine.isEmpty() && e.origine == cleOrigine && e.refDoc == reference
                && (e.genre.isEmpty() || e.genre == genre))
                r << e;
        return r;
    }
    bool EcritEcheance(entry::EcheanceFinanciere& e) override
    {
        appels << QStringLiteral("EcritEcheance %1").arg(e.numEcr);
        if (!refus.isEmpty()) return false;
        // Number 0 means a new due date. The number given is written into the caller's `e` before
        // the copy is stored, so a later write of the same object updates it: the first new one
        // becomes 1, and writing it again replaces number 1.
        if (e.numEch == 0) {
            e.numEch = ++m_dernier;
            e.numero = e.numEch;
            echeances << e;
            return true;
        }
        for (entry::EcheanceFinanciere& existante : echeances)
            if (existante.numEch == e.numEch) {
                existante = e;
                return true;
            }
        // An unknown nonzero number is not inserted. `refus` is empty at this point, so Meserreur
        // has no message for this failure.
        return false;
    }
    bool SupprimeEcheance(long numEch, long numEcr, long numero) override
    {
        appels << QStringLiteral("SupprimeEcheance %1").arg(numEch);
        (void)numEcr, (void)numero;
        if (!refus.isEmpty()) return false;
        for (qsizetype i = echeances.size() - 1; i >= 0; --i)
            if (echeances[i].numEch == numEch) echeances.removeAt(i);
        return true;
    }
    bool SupprimeEcheances(const QString& genre, long numEcr) override
    {
        appels << QStringLiteral("SupprimeEcheances %1 %2").arg(genre).arg(numEcr);
        if (!refus.isEmpty()) return false;
        for (qsizetype i = echeances.size() - 1; i >= 0; --i)
            if (echeances[i].numEcr == numEcr) echeances.removeAt(i);
        return true;
    }
    bool EcheancesModifiables(const QString& genre, long numEcr, long numEch) override
    {
        (void)genre, (void)numEch;
        return !nonModifiables.contains(numEcr);
    }
    bool ReglementModifiable(const QString& genre, long numEcr) override
    {
        (void)genre;
        return !nonModifiables.contains(numEcr);
    }
    QString ReserveEcheance(long numEch) override
    {
        // An empty string means the reservation was obtained. Reserving the same number twice is
        // refused, whoever asks, until LibereEcheance gives it back.
        if (m_reservees.contains(numEch)) return QStringLiteral("Echéance utilisée@par un autre poste");
        m_reservees.insert(numEch);
        return {};
    }
    void LibereEcheance(long numEch) override { m_reservees.remove(numEch); }
    QString Meserreur() override { return refus; }

private:
    // Last number given to a new due date. It takes no account of numbers a test puts straight
    // into `echeances`.
    long m_dernier = 0;
    QSet<long> m_reservees;
};
