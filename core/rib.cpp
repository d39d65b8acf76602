#include "core/rib.h"

#include "core/etat.h"
#include "core/msgboite.h"

namespace core {

namespace {

    QString cadre(const QString& partie, int largeur)
    {
        const QString t = partie.trimmed();
        return t.size() > largeur ? t.right(largeur) : t.rightJustified(largeur, u'0');
    }

    // A and J give 1; B, K and S give 2; ... I, R and Z give 9.
    int chiffreLettre(QChar c)
    {
        const int rang = c.unicode() - u'A';
        if (c < u'S') return rang % 9 + 1;
        return (rang - 18) % 9 + 2;
    }

    void avertit(const QString& message)
    {
        messages().DernierMessage = message;
        MsgBoite(message, QStringLiteral("Attention"));
    }

} // namespace

void NormaliseRib(QString& banque, QString& guichet, QString& compte, QString& cle)
{
    banque = cadre(banque, kLongueurBanque);
    guichet = cadre(guichet, kLongueurGuichet);
    compte = cadre(compte, kLongueurCompteBancaire);
    cle = cadre(cle, kLongueurCleRib);
    if (banque + guichet + compte == QString(kLongueurBanque + kLongueurGuichet + kLongueurCompteBancaire, u'0')) {
        banque.clear();
        guichet.clear();
        compte.clear();
        cle.clear();
    }
}

int ResteRib(const QString& rib)
{
    int reste = 0;
    for (const QChar c : rib) {
        int chiffre;
        if (c >= u'0' && c <= u'9') chiffre = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'Z') chiffre = chiffreLettre(c);
        else return -1;
        reste = (reste * 10 + chiffre) % 97;
    }
    return reste;
}

bool VerifCleRib(const QString& rib, bool avertir, bool tolerant)
{
    messages().DernierMessage.clear();
    // Bank, branch and account all zeros are no bank details, as NormaliseRib has it.
    const bool vide = rib.trimmed().isEmpty()
        || rib.left(kLongueurBanque + kLongueurGuichet + kLongueurCompteBancaire)
            == QString(kLongueurBanque + kLongueurGuichet + kLongueurCompteBancaire, u'0');
    if (vide) {
        if (!avertir) return false;
        if (tolerant) return true;
        avertit(QStringLiteral("!#@ Le RIB n'est pas renseigné.@") + QStringLiteral(" (Code Banque, Guichet, N° de Compte, Clef RIB) @"));
        return false;
    }
    // 23 nines are checked like any RIB (and fail).
    if (ResteRib(rib) == 0) return true;
    if (!avertir) return tolerant;
    avertit(QStringLiteral("!#@ La clé RIB ne Correspond pas aux Références du Compte Bancaire @")
        + QStringLiteral(" (Code Banque, Guichet, N° de Compte) @"));
    return tolerant;
}

} // namespace core
