// The ETEBAC bank-file transfer: the checks before anything is written, the outside program run
// with its arguments (never through a shell), its return codes in French, and the signed amounts
// of the bank files.

#include "tests/server/societe_serveur.h"

#include "core/ini.h"
#include "server/cartetebac.h"
#include "server/etebac.h"
#include "tests/support/noms.h"

#include <QFile>

namespace {

// Records the calls to ActiveFenetre in order, so a test can tell a window that was left alone
// (empty list) from one that was disabled and then given back ({ false, true }).
class Appelant : public server::FenetreAppelante
{
public:
    void ActiveFenetre(bool active) override { etats.append(active); }
    QList<bool> etats;
};

class Etebac : public SocieteServeur
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the FichierIniSte given below is the one the tests
        // work with.
        SocieteServeur::SetUp();
        // A company folder whose path holds blanks and a quote: it reaches the program whole.
        const QString dossier = donnees() + QStringLiteral("/SOC1/dossier d'échange");
        QDir().mkpath(dossier);
        core::dossier().FichierIniSte = win::cheminWindows(dossier) + QStringLiteral("\\Ste.ini");
        // An empty path means that no program is defined. The setting belongs to the server module
        // and not to this object, so it is cleared here and again in TearDown.
        server::DefinitCommunication(QString());
    }
    void TearDown() override
    {
        server::DefinitCommunication(QString());
        SocieteServeur::TearDown();
    }
    // A communication program: records its arguments, answers through the exchange area.
    QString programme(const QByteArray& reponse)
    {
        const QString chemin = donnees() + QStringLiteral("/programme de communication");
        // The script writes one argument per line beside itself, then takes the exchange file's
        // path from the first argument without its "/B:". sed only changes a Detail1 line that
        // already exists, and puts back the carriage return that ".*" swallowed. The reply enters
        // the sed expression unescaped, so it must hold no slash, ampersand or quote.
        vztest::ecrit(chemin,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n"
            "ini=\"${1#/B:}\"\n"
            "sed -i 's/^Detail1=.*/Detail1="
                + reponse
                + "\\r/' \"$ini\"\n"
                  "printf 'Retour=1\\r\\n' >> \"$ini\"\n");
        // Without the owner's execute right the system would refuse to start the script.
        QFile(chemin).setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return chemin;
    }
    // The eight characters of the root are padded with X to 80, the one length the card check
    // accepts.
    static QString carte() { return QStringLiteral("R   0120").leftJustified(80, u'X'); }
};

TEST_F(Etebac, CarteDeMauvaiseLongueurRefuseeAvantToutEcrit)
{
    Appelant f;
    // The last argument of leftJustified allows cutting: the 80-character card loses one character
    // for 79 and gains an X for 81, the two lengths next to the valid one.
    for (int longueur : { 79, 81 })
        EXPECT_FALSE(server::LanceEtebac(&f, QStringLiteral("R"), QStringLiteral("123"),
            carte().leftJustified(longueur, u'X', true), QString()));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("ETEBAC"), QStringLiteral("TypeAction")), QString());
    EXPECT_EQ(textesBoites().value(0),
        QStringLiteral("La carte paramètre n'est pas valide.\nVeuillez vérifier vos données."));
    // The card is valid this time, so the refusal comes from the action alone: a lower-case "r" is
    // not taken for "R".
    EXPECT_FALSE(server::LanceEtebac(&f, QStringLiteral("r"), QStringLiteral("123"), carte(), QString()));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Vous n'avez pas spécifier une action valide"));
    EXPECT_TRUE(f.etats.isEmpty());
}

TEST_F(Etebac, SansProgrammeRienNEstLanceEtLaFenetreResteActive)
{
    Appelant f;
    // Action and card are both valid, so only the missing program can stop the call. This is found
    // before the window is disabled, hence the empty list below.
    EXPECT_FALSE(server::LanceEtebac(&f, QStringLiteral("R"), QStringLiteral("123"), carte(), QString()));
    EXPECT_EQ(textesBoites().last(),
        QStringLiteral("Veuillez définir la localisation du fichier\npermettant la communication."));
    EXPECT_TRUE(f.etats.isEmpty());
}

TEST_F(Etebac, ProgrammeAbsentEstSignale)
{
    Appelant f;
    server::DefinitCommunication(donnees() + QStringLiteral("/absent"));
    EXPECT_FALSE(server::LanceCommunication(&f));
    EXPECT_TRUE(
        textesBoites().last().startsWith(QStringLiteral("Le programme de communication est introuvable :")));
    // Here a path is defined but leads to no file: the window is already disabled when the start
    // fails, and must be enabled again on that way out.
    EXPECT_EQ(f.etats, (QList<bool> { false, true }));
}

TEST_F(Etebac, LeProgrammeRecoitSesArgumentsEntiersEtSesCodesDeviennentDesMessages)
{
    Appelant f;
    server::DefinitCommunication(programme("2206"));
    EXPECT_TRUE(server::LanceEtebac(&f, QStringLiteral("R"), QStringLiteral("123"), carte(),
        QStringLiteral("releve.txt"), QStringLiteral("Banque Bretagne")));
    EXPECT_EQ(f.etats, (QList<bool> { false, true }))
        << "the calling window is disabled while the program runs";
    const QString arguments
        = QString::fromUtf8(vztest::contenu(donnees() + QStringLiteral("/arguments.txt")));
    // One argument per line: a path or name split at its blanks would add lines. The bank name,
    // which holds a blank, ends with "~"; the next test shows a name without blanks going bare.
    EXPECT_EQ(arguments,
        QStringLiteral("/B:") + win::cheminLinux(core::NomIniTxt(core::dossier().FichierIniSte))
            + QStringLiteral("\n/N:Banque Bretagne~\n"));
    // Detail1 now holds 2206, which gives the text. 9999 in Detail2 is the code without a message,
    // so it adds nothing.
    EXPECT_EQ(server::MessageRetourEtebac(QStringLiteral("R")),
        QStringLiteral("Le client n'est pas abonné au service demandé."))
        << "Detail2 still holds 9999";
    EXPECT_EQ(core::LitIniAux(QStringLiteral("ETEBAC"), QStringLiteral("CarteParametre")), carte());
}

TEST_F(Etebac, ArgumentsDUnNomSansBlanc)
{
    EXPECT_EQ(server::ArgumentsCommunication(QStringLiteral("/x/Ste.ini"), QStringLiteral("CIC")),
        (QStringList { QStringLiteral("/B:/x/Ste.ini"), QStringLiteral("/N:CIC") }));
    // An empty name drops the "/N:" argument altogether instead of passing it empty.
    EXPECT_EQ(server::ArgumentsCommunication(QStringLiteral("/x/Ste.ini"), QString()),
        QStringList { QStringLiteral("/B:/x/Ste.ini") });
}

struct CasCode
{
    const char* nom;
    const char* code;
    const char* action;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CasCode;
// otherwise a failure would print the raw bytes of the struct.
void PrintTo(const CasCode& c, std::ostream* os)
{
    *os << c.nom;
}

class CodesEtebac : public ::testing::TestWithParam<CasCode>
{
};

TEST_P(CodesEtebac, Message)
{
    const CasCode& c = GetParam();
    EXPECT_EQ(server::MessageCodeEtebac(QString::fromLatin1(c.code), QString::fromLatin1(c.action)),
        QString::fromUtf8(c.message));
}

// The action matters: 0004 reads differently for "V" and "R". Unknown and empty codes share one
// fallback text, and "@" stays in the returned message.
const CasCode kCodes[] = {
    { "PasDeMessage", "9999", "R", "" },
    { "ClientInconnu", "2200", "R", "Le client est inconnu de la banque." },
    { "DejaRecuEnEnvoi", "0004", "V", "Le fichier a déjà été reçu par votre banque." },
    { "ReleveIndisponibleEnReception", "0004", "R", "Le relevé n'est plus disponible." },
    { "HeuresCreuses", "3108", "R", "Le transfert qui vient de s'achever@sera tarifé en heures creuses." },
    { "CodeInconnu", "1234", "R", "Autre retour non géré." },
    { "CodeVide", "", "R", "Autre retour non géré." },
};
INSTANTIATE_TEST_SUITE_P(Etebac, CodesEtebac, ::testing::ValuesIn(kCodes), vztest::NomLisible());

struct CasMontant
{
    const char* nom;
    const char* texte;
    double montant;
};

void PrintTo(const CasMontant& c, std::ostream* os)
{
    *os << c.nom;
}

class MontantsEtebac : public ::testing::TestWithParam<CasMontant>
{
};

TEST_P(MontantsEtebac, Valeur)
{
    EXPECT_DOUBLE_EQ(server::MontantEtebac(QString::fromLatin1(GetParam().texte)), GetParam().montant);
}

// The last character carries both the final digit and the sign: "{" is +0, "I" +9, "}" -0 and "J"
// -1. The last two digits are decimals, so 0000012345J reads as 123451, then -1234.51. A plain
// final digit means a positive amount.
const CasMontant kMontants[] = {
    { "PositifZero", "0000012345{", 1234.50 },
    { "NegatifUn", "0000012345J", -1234.51 },
    { "SansSigne", "0000012345", 123.45 },
    { "PositifNeuf", "0000000001I", 0.19 },
    { "NegatifZero", "0000000010}", -1.00 },
};
INSTANTIATE_TEST_SUITE_P(Etebac, MontantsEtebac, ::testing::ValuesIn(kMontants), vztest::NomLisible());

// The card window's decisions.
TEST_F(Etebac, CarteRacineInconnueRefusee)
{
    server::CarteEtebac c;
    // The next test has 0160 accepted after "A", so it is the pairing with "R" that is refused.
    EXPECT_FALSE(c.Prepare(QStringLiteral("R   0160")));
    EXPECT_EQ(textesBoites().last(),
        QStringLiteral("Type de racine non reconnue.\nVeuillez vérifier vos paramètres."));
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Attention"));
}

TEST_F(Etebac, CarteValeursRenduesSelonLeChoix)
{
    server::CarteEtebac c;
    ASSERT_TRUE(c.Prepare(QStringLiteral("A   0160"), QStringLiteral("AB12"), QStringLiteral("CARTE   ")));
    EXPECT_EQ(c.carteInitiale(), QStringLiteral("CARTE"));
    c.Valide(QStringLiteral("ab13"), QStringLiteral("nouvelle"));
    EXPECT_EQ(c.DonneValeurAbonne(), QStringLiteral("AB13"));
    EXPECT_EQ(c.DonneValeurCarte(), QStringLiteral("NOUVELLE"));
    // Leaving after a validation drops the validated values: the initial ones come back, the card
    // still without its trailing blanks.
    c.Quitte();
    EXPECT_EQ(c.DonneValeurAbonne(), QStringLiteral("AB12")) << "left: the values as given";
    EXPECT_EQ(c.DonneValeurCarte(), QStringLiteral("CARTE"));
    EXPECT_EQ(server::CarteEtebac::RegleUnites().size(), 80);
    // The rulers number columns from 1: index 8 is column 9, so three characters give 9, 0, 1.
    // Index 79 is column 80, whose tens digit is 8.
    EXPECT_EQ(server::CarteEtebac::RegleUnites().mid(8, 3), QStringLiteral("901"));
    EXPECT_EQ(server::CarteEtebac::RegleDizaines().at(79), u'8');
}

} // namespace
