// Telephony and SMS over the maker's libraries: the menu's items and their states, what each
// choice calls, the SMS asked in the memo window, and, with the libraries of a Linux desktop,
// the set-ups and the SMS that say no service is there.

#include "session/telephonie.h"

#include "core/etat.h"
#include "dialogs/saisie.h"
#include "platform/telephonie/telephonie.h"
#include "tests/session/societe_test.h"

using namespace session;

namespace {

// A library that records its calls.
class TelephonieScript : public telephonie::QorPhone, public telephonie::QorSMS
{
public:
    // CTIAvailabled hands this back; 0 stands for a machine without telephony.
    int disponible = 1;
    // The device name that SelectedCTI writes. Clearing it plays a library that is there but has
    // no device chosen.
    QString appareil = QStringLiteral("Modem USB");
    // When true, CTIAvailabled throws, to check that an error of the library ends as "not
    // available" and does not reach the caller.
    bool leve = false;
    // One entry per recorded call, in order: the method's name, then its arguments. The tests
    // compare the whole list, so an extra, missing or misplaced call fails them.
    QStringList appels;

    // This query and SelectedCTI stay out of `appels`, so the expected lists hold the actions
    // alone, however often the state is asked.
    int CTIAvailabled() override
    {
        if (leve) throw std::runtime_error("pilote absent");
        return disponible;
    }
    void SelectedCTI(QString& tampon) override
    {
        // Overwrites the start of the caller's buffer with the name and a closing null: "Modem
        // USB" has 9 characters, so 10 are replaced and the rest stays. With an empty name the
        // buffer keeps what the caller put in it.
        if (!appareil.isEmpty()) tampon.replace(0, appareil.size() + 1, appareil + QChar(0));
    }
    int StartCTI() override { return note(QStringLiteral("StartCTI")); }
    int Dial(const QString& numero) override { return note(QStringLiteral("Dial ") + numero); }
    int HangUp() override { return note(QStringLiteral("HangUp")); }
    bool SetupCTI(const QString& aide) override { return note(QStringLiteral("SetupCTI ") + aide) != 0; }
    void StopCTI() override { note(QStringLiteral("StopCTI")); }
    void SetHelpFile(const QString& fichier, const QString& texte, int contexte) override
    {
        // An empty text leaves two bars side by side, as in "SetHelpFile
        // C:\Vurezo\Vurezo.chm||6120".
        note(QStringLiteral("SetHelpFile %1|%2|%3").arg(fichier, texte).arg(contexte));
    }
    bool SetupSMS() override { return note(QStringLiteral("SetupSMS")) != 0; }
    bool SendSMS(const QString& message, const QString& numero) override
    {
        return note(QStringLiteral("SendSMS ") + message + u'>' + numero) != 0;
    }

private:
    // Returns 1 for every call, so the int methods report 1 and the bool ones true; this library
    // never plays a failed call.
    int note(const QString& appel)
    {
        appels << appel;
        return 1;
    }
};

class Telephonie : public SocieteTest
{
protected:
    // The folder has no closing backslash: the expected help path "C:\Vurezo\Vurezo.chm" gets its
    // separator from the code under test.
    void SetUp() override
    {
        SocieteTest::SetUp();
        core::programme().RepProgramme = QStringLiteral("C:\\Vurezo");
        core::programme().FichierAide = QStringLiteral("Vurezo.chm");
    }
    // `bib` dies with the fixture while the installed pointers would stay, so both are taken out
    // here, before the next test could call a dead object.
    void TearDown() override
    {
        telephonie::installeQorPhone(nullptr);
        telephonie::installeQorSMS(nullptr);
        SocieteTest::TearDown();
    }
    // One object serves both interfaces, so telephony and SMS calls land in the same list. It is
    // left out of SetUp because some tests need the state without a library.
    void installe()
    {
        telephonie::installeQorPhone(&bib);
        telephonie::installeQorSMS(&bib);
    }
    // The memo window answers with `texte` (the user's validated text, or "" when cancelled).
    void memo(const QString& texte)
    {
        reponseMemo = texte;
        // The hook is set once. It reads `reponseMemo` when the window opens, so a later call only
        // has to change the answer, which is why the answer is stored before this return.
        if (memoBranche) return;
        memoBranche = true;
        ecran->quandOuverture(QStringLiteral("frmMemo"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<dialogs::DemandeMemo&>(l);
            // Noted before the answer replaces the text, so the last part is what the window was
            // opened with.
            memos << d.titre + u'|' + QString::number(d.aide) + u'|' + d.texte;
            d.texte = reponseMemo;
            return true;
        });
    }
    QString reponseMemo;
    bool memoBranche = false;
    TelephonieScript bib;
    QStringList memos;
};

TEST_F(Telephonie, LeMenuOffreSixElementsEtGriseLaCompositionSansTelephonie)
{
    const QList<ElementMenuTelephone> avec = ElementsMenuTelephone(QStringLiteral("01 23 45 67 89"), true);
    QStringList captions, cles;
    for (const ElementMenuTelephone& e : avec) {
        captions << e.caption;
        cles << e.cle;
        EXPECT_TRUE(e.actif) << e.caption.toStdString();
    }
    EXPECT_EQ(captions,
        (QStringList { "&Composer le numéro 01 23 45 67 89", "&Raccrocher", "-", "C&onfiguration téléphonie", "-",
            "&Envoyer un SMS" }));
    EXPECT_EQ(cles, (QStringList { "COMPOSER", "RACCROCHER", "", "CTISETUP", "", "SMS" }));
    const QList<ElementMenuTelephone> sans = ElementsMenuTelephone(QString(), false);
    EXPECT_EQ(sans.at(0).caption, QStringLiteral("&Composer le numéro "));
    QList<bool> actifs;
    for (const ElementMenuTelephone& e : sans)
        actifs << e.actif;
    // Without telephony only dialling and hanging up are greyed; the set-up, the SMS and both
    // separators stay active.
    EXPECT_EQ(actifs, (QList<bool> { false, false, true, true, true, true }));
}

TEST_F(Telephonie, LaTelephonieDemandeUnAppareilChoisi)
{
    EXPECT_FALSE(TelephonieDisponible()) << "a Linux desktop has no telephony";
    installe();
    EXPECT_TRUE(TelephonieDisponible());
    // The library still answers 1 here, so the refusal comes from the missing device alone.
    bib.appareil.clear();
    EXPECT_FALSE(TelephonieDisponible()) << "no device chosen";
    bib.appareil = QStringLiteral("Modem USB");
    bib.disponible = 0;
    EXPECT_FALSE(TelephonieDisponible());
    bib.disponible = 1;
    bib.leve = true;
    EXPECT_FALSE(TelephonieDisponible()) << "an error of the library";
}

TEST_F(Telephonie, ChaqueChoixAppelleLaBibliotheque)
{
    installe();
    ExecuteChoixTelephone(QStringLiteral("COMPOSER"), QStringLiteral("0123456789"));
    ExecuteChoixTelephone(QStringLiteral("RACCROCHER"), QStringLiteral("0123456789"));
    ExecuteChoixTelephone(QStringLiteral("CTISETUP"), QStringLiteral("0123456789"));
    // The separators of the menu carry an empty key; it must call nothing, hence four entries
    // below for four choices.
    ExecuteChoixTelephone(QString(), QStringLiteral("0123456789"));
    // Dialling starts the telephony first. The set-up opened from the menu receives the help file
    // with its page, "::6820".
    EXPECT_EQ(bib.appels,
        (QStringList { "StartCTI", "Dial 0123456789", "HangUp", "SetupCTI C:\\Vurezo\\Vurezo.chm::6820" }));
    bib.appels.clear();
    ConfigureTelephonie();
    ConfigureSMS();
    ArreteTelephonie();
    // Called directly, the telephony set-up gets an empty help text, which leaves the trailing
    // space after "SetupCTI". The help file must be given before SetupSMS opens.
    EXPECT_EQ(bib.appels, (QStringList { "SetupCTI ", "SetHelpFile C:\\Vurezo\\Vurezo.chm||6120", "SetupSMS", "StopCTI" }));
    EXPECT_TRUE(textesBoites().isEmpty());
}

TEST_F(Telephonie, LeSMSDemandeSonMessageEtNEnvoieRienSansMessageNiNumero)
{
    installe();
    memo(QStringLiteral("Rappelez-moi"));
    ExecuteChoixTelephone(QStringLiteral("SMS"), QStringLiteral("0612345678"));
    EXPECT_EQ(memos, QStringList { "Message du SMS|6119|" });
    EXPECT_EQ(bib.appels, QStringList { "SendSMS Rappelez-moi>0612345678" });
    // The memo cancelled, or an empty number: nothing is sent.
    bib.appels.clear();
    ecran->vide();
    // `memoBranche` is still true, so this only changes the answer to an empty text, as a
    // cancelled memo gives.
    memo(QString());
    // Without a message the memo is asked and comes back empty; in the next call the message is
    // there and the number is missing.
    EnvoieSMS(QString(), QStringLiteral("0612345678"));
    EnvoieSMS(QStringLiteral("Bonjour"), QString());
    EXPECT_TRUE(bib.appels.isEmpty());
    EXPECT_TRUE(textesBoites().isEmpty());
}

TEST_F(Telephonie, SansServiceLesReglagesEtLeSMSLeDisent)
{
    // `installe` is not called, so each of the three calls must show its own box, in this order,
    // instead of failing silently.
    ConfigureTelephonie();
    ConfigureSMS();
    EnvoieSMS(QStringLiteral("Bonjour"), QStringLiteral("0612345678"));
    EXPECT_EQ(textesBoites(),
        (QStringList { "Aucun service de téléphonie n'est disponible sur ce poste.\n"
                       "La composition des numéros et le raccrochage restent indisponibles.",
            "Aucun service d'envoi de SMS n'est disponible sur ce poste.",
            "Le SMS n'a pas été envoyé :\naucun service d'envoi de SMS n'est disponible sur ce poste." }));
}

} // namespace
