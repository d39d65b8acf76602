#pragma once
// The login windows "Mot de passe": frmPassWord logs a user into the open company; frmPassBaseAux
// checks a user against another company's database before data is taken from it. Both ask the
// user's name (F4 lists the users) and password, the name only when the company has selective
// rights; what they decide is ControleConnexion's.

#include "platform/dao/dao.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "session/utilisateurs.h"

namespace shell {

class FenetreConnexion : public forms::Form
{
public:
    explicit FenetreConnexion(const QString& nom);

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 leaves, 1 validates.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    // The database whose users are checked.
    virtual dao::Database baseUtilisateurs() const = 0;
    // An accepted user; the window then closes.
    virtual void accepte(const QString& nom, const QString& motDePasse, const session::ResultatConnexion& r) = 0;
    // The window closes without an accepted user.
    virtual void abandonne() { }

private:
    void listeUtilisateurs();
    void valide();
    bool gereErreur(const QString& suffixe);

    bool m_active = false;
    bool m_nomDemande = true;
};

class frmPassWord : public FenetreConnexion
{
public:
    frmPassWord();
    // The login of the open company: true when a user logged in, or when the company has no
    // users (nobody to log in). Opens the window modally otherwise.
    static bool GetPassWord();

protected:
    dao::Database baseUtilisateurs() const override;
    void accepte(const QString& nom, const QString& motDePasse, const session::ResultatConnexion& r) override;
};

class frmPassBaseAux : public FenetreConnexion
{
public:
    frmPassBaseAux();
    // The other company's open database; set before the window is shown.
    void Base(const dao::Database& base) { m_base = base; }
    // The accepted user holds control over the rights of all users.
    bool Maitre() const { return m_maitre; }
    // The password was accepted.
    bool GetPassWrd() const { return m_accepte; }
    // Shows it modally over the other company's database; the outcome in `maitre`.
    static bool Controle(const dao::Database& base, bool* maitre = nullptr);

protected:
    dao::Database baseUtilisateurs() const override { return m_base; }
    void accepte(const QString& nom, const QString& motDePasse, const session::ResultatConnexion& r) override;

private:
    dao::Database m_base;
    bool m_maitre = false;
    bool m_accepte = false;
};

} // namespace shell
