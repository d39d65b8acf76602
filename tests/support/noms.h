#pragma once
// Readable, stable names for the cases of a parameterised suite, made from how each case prints
// (its PrintTo, or the value itself):
//
//     INSTANTIATE_TEST_SUITE_P(Cas, FormatNombre, ::testing::ValuesIn(kCas), vztest::NomLisible());
//
// Letters, digits and "_" only, accents dropped; a long text keeps its start and a short hash of
// the whole, and so does a case whose name another case of the suite already has. A case type
// that prints as raw bytes needs a PrintTo: its name would say nothing, so the program stops.

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace vztest {

// "_" and six hex digits of the FNV-1a hash of the whole printed case.
inline std::string empreinte(const std::string& imprime)
{
    std::uint32_t h = 2166136261u;
    for (const unsigned char o : imprime)
        h = (h ^ o) * 16777619u;
    char suffixe[10];
    std::snprintf(suffixe, sizeof suffixe, "_%06x", unsigned(h & 0xffffff));
    return suffixe;
}

inline std::string nomDeCas(const std::string& imprime)
{
    if (imprime.find("-byte object <") != std::string::npos) {
        std::fprintf(stderr, "Cas paramétré sans PrintTo : %s\n", imprime.c_str());
        std::abort();
    }
    const QString decompose = QString::fromStdString(imprime).normalized(QString::NormalizationForm_KD);
    std::string nom;
    bool blanc = false;
    for (qsizetype i = 0; i < decompose.size(); ++i) {
        const QChar c = decompose.at(i);
        const bool avantChiffre = i + 1 < decompose.size() && decompose.at(i + 1).isDigit();
        const bool apresMot = i > 0 && decompose.at(i - 1).isLetterOrNumber();
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            if (blanc && !nom.empty()) nom += '_';
            nom += char(c.unicode());
            blanc = false;
        } else if (c == QLatin1Char('-') && avantChiffre && !apresMot) {
            // A negative number stays apart from its opposite.
            if (!nom.empty()) nom += '_';
            nom += "moins";
            blanc = false;
        } else if (!c.isMark()) {
            blanc = true;
        }
    }
    constexpr std::size_t longueurMaxi = 60;
    if (nom.size() > longueurMaxi) nom = nom.substr(0, longueurMaxi - 7) + empreinte(imprime);
    return nom.empty() ? std::string("vide") : nom;
}

// The fields of a case, printed one after the other, for its PrintTo:
//     void PrintTo(const CasVal& c, std::ostream* os) { vztest::imprime(os, c.texte, c.attendu); }
template <class... Champs> void imprime(std::ostream* os, const Champs&... champs)
{
    const char* separateur = "";
    ((*os << separateur << ::testing::PrintToString(champs), separateur = " "), ...);
}

struct NomLisible
{
    // Two cases of one suite that differ only by what a name cannot hold (accents, signs) keep
    // apart by the hash of how they print. The cases of a suite are named in order from index 0.
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        static std::set<std::string> noms;
        if (info.index == 0) noms.clear();
        const std::string imprime = ::testing::PrintToString(info.param);
        std::string nom = nomDeCas(imprime);
        if (noms.count(nom)) nom += empreinte(imprime);
        while (noms.count(nom))
            nom += "_bis";
        noms.insert(nom);
        return nom;
    }
};

} // namespace vztest
