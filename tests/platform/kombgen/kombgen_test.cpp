// Combination factors and partial factors checked against the published tables.
#include "kombgen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct Session {
    explicit Session(const char* norm) : handle(KOMBGEN_StartSession()) { EXPECT_EQ(KOMBGEN_SetNorm(handle, norm), 1); }
    ~Session() { KOMBGEN_CloseSession(handle); }
    int handle;
};

// psi0/psi1/psi2 of the category whose name contains `part`.
std::array<double, 3> Psi(int s, const char* part)
{
    KOMBGEN_SetLastGruppe(s, KOMBGEN_GetLastGruppe(s, 1));
    for (int j = 0; j < KOMBGEN_GetNumOfLastKat(s); ++j)
        if (std::string(KOMBGEN_GetLastKat(s, j)).find(part) != std::string::npos) {
            double psi[3];
            EXPECT_EQ(KOMBGEN_GetPsi(s, 1, j, psi), 1);
            return {psi[0], psi[1], psi[2]};
        }
    ADD_FAILURE() << "no category " << part;
    return {};
}

TEST(Kombgen, Din1055Table_A2)
{
    Session s("DIN 1055-100");
    EXPECT_EQ(Psi(s.handle, "Kategorie A"), (std::array<double, 3>{0.7, 0.5, 0.3}));
    EXPECT_EQ(Psi(s.handle, "Kategorie C"), (std::array<double, 3>{0.7, 0.7, 0.6}));
    EXPECT_EQ(Psi(s.handle, "Kategorie E"), (std::array<double, 3>{1.0, 0.9, 0.8}));
    EXPECT_EQ(Psi(s.handle, "Kategorie H"), (std::array<double, 3>{0.0, 0.0, 0.0}));
    EXPECT_EQ(Psi(s.handle, "bis NN + 1000"), (std::array<double, 3>{0.5, 0.2, 0.0}));
    EXPECT_EQ(Psi(s.handle, "über NN + 1000"), (std::array<double, 3>{0.7, 0.5, 0.2}));
    EXPECT_EQ(Psi(s.handle, "Wind"), (std::array<double, 3>{0.6, 0.5, 0.0}));
    EXPECT_EQ(KOMBGEN_GetNumOfLastKat(s.handle), 12);
    double g[2];
    KOMBGEN_GetGamma(s.handle, 0, 0, g);
    EXPECT_EQ(g[0], 1.0);
    EXPECT_EQ(g[1], 1.35);
    KOMBGEN_GetGamma(s.handle, 1, 0, g);
    EXPECT_EQ(g[0], 0.0);
    EXPECT_EQ(g[1], 1.5);
    KOMBGEN_GetGamma(s.handle, 0, 6, g);  // equilibrium
    EXPECT_EQ(g[0], 0.9);
    EXPECT_EQ(g[1], 1.1);
    KOMBGEN_GetGamma(s.handle, 3, 1, g);
    EXPECT_EQ(g[0], 1.0);
    KOMBGEN_SetVariable(s.handle, "GInfFactor", 1.5 / 1.35);
    KOMBGEN_GetGamma(s.handle, 0, 0, g);
    EXPECT_DOUBLE_EQ(g[1], 1.5);
}

TEST(Kombgen, En1990TableA1_1AndAnnexes)
{
    for (const char* norm : {"EC", "EC_NAD", "EC_NAF"}) {
        Session s(norm);
        EXPECT_EQ(Psi(s.handle, "Kategorie B - Büroflächen"), (std::array<double, 3>{0.7, 0.5, 0.3})) << norm;
        EXPECT_EQ(Psi(s.handle, "Kategorie G"), (std::array<double, 3>{0.7, 0.5, 0.3})) << norm;
        EXPECT_EQ(Psi(s.handle, "Windlasten"), (std::array<double, 3>{0.6, 0.2, 0.0})) << norm;
        EXPECT_EQ(Psi(s.handle, "Temperatur"), (std::array<double, 3>{0.6, 0.5, 0.0})) << norm;
        EXPECT_EQ(Psi(s.handle, "Finnland"), (std::array<double, 3>{0.7, 0.5, 0.2})) << norm;
        EXPECT_EQ(KOMBGEN_GetNumOfLastKat(s.handle), 17) << norm;
        double g[2];
        KOMBGEN_GetGamma(s.handle, 0, 0, g);
        EXPECT_EQ(g[1], 1.35);
        EXPECT_EQ(g[0], 1.0);
    }
}

TEST(Kombgen, Sia260)
{
    Session s("SIA 260:2003");
    double g[2];
    KOMBGEN_GetGamma(s.handle, 0, 0, g);
    EXPECT_EQ(g[0], 0.8);  // gamma_G,inf of SIA 260 Table 1
    EXPECT_EQ(g[1], 1.35);
    EXPECT_EQ(Psi(s.handle, "Kategorie E"), (std::array<double, 3>{1.0, 0.9, 0.8}));
}

TEST(Kombgen, SessionsAndErrors)
{
    const int before = KOMBGEN_OpenSessions();
    const int a = KOMBGEN_StartSession(), b = KOMBGEN_StartSession();
    EXPECT_NE(a, b);
    EXPECT_EQ(KOMBGEN_OpenSessions(), before + 2);
    EXPECT_EQ(KOMBGEN_SetNorm(a, "unbekannt"), 0);
    EXPECT_EQ(KOMBGEN_CloseSession(a), 1);
    EXPECT_EQ(KOMBGEN_CloseSession(a), 0);
    double psi[3] = {-1, -1, -1};
    EXPECT_EQ(KOMBGEN_GetPsi(a, 1, 0, psi), 0);
    EXPECT_EQ(psi[0], -1);
    EXPECT_EQ(KOMBGEN_GetPsi(b, 0, 0, psi), 0);  // permanent group: no factors
    EXPECT_STREQ(KOMBGEN_GetLastGruppe(b, 99), "");
    KOMBGEN_CloseSession(b);
    EXPECT_EQ(KOMBGEN_OpenSessions(), before);
}

TEST(Kombgen, ProtocolIsRtf)
{
    char dir[] = "/tmp/kombgenXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/gp.rtf";
    Session s("DIN 1055-100");
    ASSERT_EQ(KOMBGEN_Protokoll(s.handle, 1, 0, file.c_str()), 1);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(text.str().find("1.35"), std::string::npos);
    EXPECT_NE(text.str().find("Aufenthaltsr\\'e4ume"), std::string::npos);
    std::remove(file.c_str());
    EXPECT_EQ(KOMBGEN_Protokoll(s.handle, 1, 0, "/nonexistent/x.rtf"), 0);
    rmdir(dir);
}

}  // namespace
