#pragma once
// EtebacCarteParametre, the window "Parametrage Etebac": a subscriber number and the variable
// part of an ETEBAC parameter card, under the card's root and its column rulers. What it decides
// is server::CarteEtebac.
//
//     EtebacCarteParametre& f = forms::Nouvelle<EtebacCarteParametre>();
//     if (f.ActiveForme(this, QStringLiteral("A   0160"), abonne, carte)) carte = f.DonneValeurCarte();

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "server/cartetebac.h"

namespace server {

class EtebacCarteParametre : public forms::Form
{
public:
    EtebacCarteParametre();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel TextRacine { this, QStringLiteral("TextRacine") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the window modally over `appelant` for a card root and initial values; false, with
    // a message, for a root the banks do not accept.
    bool ActiveForme(forms::Form* appelant, const QString& typeRacine, const QString& abonne = QString(),
        const QString& carte = QString(), bool affichageMini = false);
    // 0 leaves, 1 accepts.
    void Bouton_Click(int Index);
    QString DonneValeurCarte() const { return m_carte.DonneValeurCarte(); }
    QString DonneValeurAbonne() const { return m_carte.DonneValeurAbonne(); }

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void CacheAbonne();
    CarteEtebac m_carte;
};

} // namespace server
