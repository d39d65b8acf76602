#pragma once
// Fixed-width lines built field by field for the tests: blanks, then each text at its position
// (from 1).

#include <QByteArray>
#include <QList>
#include <utility>

namespace vztest {

inline QByteArray ligneFixe(int longueur, const QList<std::pair<int, QByteArray>>& champs)
{
    QByteArray l(longueur, ' ');
    for (const auto& [debut, texte] : champs) {
        if (debut - 1 + texte.size() > l.size()) l.resize(debut - 1 + texte.size(), ' ');
        l.replace(debut - 1, texte.size(), texte);
    }
    return l;
}

// An entries line of the ECR layout: reference, account, date (JJMMAA), label, debit, credit,
// and further fields.
inline QByteArray ligneECR(const QByteArray& reference, const QByteArray& compte, const QByteArray& date,
    const QByteArray& debit, const QByteArray& credit, QList<std::pair<int, QByteArray>> autres = {})
{
    QList<std::pair<int, QByteArray>> c { { 1, reference }, { 9, compte }, { 18, date },
        { 24, "Libellé " + reference }, { 84, debit.rightJustified(20) },
        { 104, credit.rightJustified(20) } };
    c += autres;
    return ligneFixe(920, c);
}

// An entries line of the ASIW layout.
inline QByteArray ligneASIW(const QByteArray& reference, const QByteArray& compte, const QByteArray& date,
    const QByteArray& debit, const QByteArray& credit, QList<std::pair<int, QByteArray>> autres = {})
{
    QList<std::pair<int, QByteArray>> c { { 1, reference }, { 9, compte }, { 18, date },
        { 26, "Lib " + reference }, { 52, debit.rightJustified(10) }, { 62, credit.rightJustified(10) } };
    c += autres;
    return ligneFixe(351, c);
}

inline QByteArray fichierFixe(const QList<QByteArray>& lignes)
{
    QByteArray f;
    for (const QByteArray& l : lignes)
        f += l + "\r\n";
    return f;
}

} // namespace vztest
