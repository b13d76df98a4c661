/*
 * Drives CambiarClave with the operator OPER1 and checks both its answer and the hash left in the
 * Usuario table. Refused entries must name the message, its title and the field to focus, and must
 * leave the stored hash as it was. An accepted change is proved by verifying the old and the new
 * password against the hash read back. The fixture creates the operator before each test, so no
 * test depends on another one's change.
 */
#include "app/ServicioCambioClave.h"
#include "common/Claves.h"

#include "BaseDePrueba.h"
#include "Operadores.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

class CambioDeClave : public PruebaBD
{
protected:
    // The fixture inserts the single Usuario row these tests need, so hash() has just one operator
    // to read.
    bool conSemillas() const override { return false; }
    void SetUp() override
    {
        PruebaBD::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, not from
        // this one; without this check the lines below would use a database that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        crearUsuario(db(), QStringLiteral("OPER1"), QStringLiteral("Vieja1"), 1);
        // The logged-in operator has to be the one named in the entries. The OPER2 case is refused
        // exactly because it differs from this code.
        operador.CodUsuarioActual = QStringLiteral("OPER1");
    }
    // Reads the stored hash afresh on each call, so comparing two calls shows whether a change
    // reached the table.
    QString hash()
    {
        return db()
            .escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario WHERE Cod_Usuario = 'OPER1'"))
            .toString();
    }

    Operador operador;
};

TEST_P(CambioDeClave, LasEntradasSeRevisanEnOrdenAntesDeLeerLaBase)
{
    struct Caso
    {
        EntradaCambioClave e;
        const char *mensaje;
        const char *foco;
    };
    const QString u = QStringLiteral("OPER1");
    // Each row breaks one rule while the fields checked before it are valid, so the expected
    // message also fixes the order. Blanks alone count as nothing typed. In the sixth row "Vieja1
    // " passes against the confirmation "Vieja1" because outer blanks are ignored, and is then
    // refused for equalling the current password. Inner blanks do count: "Nueva1    x" measures 6
    // + 4 + 1 = 11.
    const Caso casos[] = {
        {{u, QStringLiteral("  "), QStringLiteral(""), QStringLiteral("")},
         "Ingrese la Clave Actual",
         "txtClaveAct"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral(" "), QStringLiteral("")},
         "Ingrese la Nueva Clave ",
         "txtClaveNva"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral("Nueva1"), QStringLiteral("")},
         "Ingrese la Confirmación de la Nueva Clave",
         "txtClaveConf"},
        {{QStringLiteral("OPER2"), QStringLiteral("Vieja1"), QStringLiteral("Nueva1"),
          QStringLiteral("Nueva1")},
         "No se puede Modificar la Clave de un Usuario que no esta Activo.",
         "txtUsuario"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral("Nueva1"), QStringLiteral("Nueva2")},
         "La Confirmación de la Nueva Clave No coincide. Por Favor intente Nuevamente.",
         "txtClaveConf"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral("Vieja1 "), QStringLiteral("Vieja1")},
         "La Nueva Clave debe ser Diferente a la Clave Actual. Por Favor intente Nuevamente.",
         "txtClaveNva"},
        // Longer than a password may be: refused whole, never cut to 8.
        {{u, QStringLiteral("Vieja1xyz"), QStringLiteral("Nueva1"), QStringLiteral("Nueva1")},
         "La clave actual admite máximo 8 caracteres y la digitada tiene 9. Digite una de 8 caracteres o menos.",
         "txtClaveAct"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral("Nueva12345"), QStringLiteral("Nueva12345")},
         "La nueva clave admite máximo 8 caracteres y la digitada tiene 10. Digite una de 8 caracteres o menos.",
         "txtClaveNva"},
        {{u, QStringLiteral("Vieja1"), QStringLiteral("Nueva1"), QStringLiteral("Nueva1    x")},
         "La confirmación de la nueva clave admite máximo 8 caracteres y la digitada tiene 11. Digite una de 8 "
         "caracteres o menos.",
         "txtClaveConf"},
    };
    const QString antes = hash();
    for (const Caso &c : casos) {
        const ResultadoCambioClave r = CambiarClave(db(), operador, c.e);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje.texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(r.mensaje.titulo, QStringLiteral("Atención"));
        EXPECT_EQ(r.foco, QString::fromLatin1(c.foco));
    }
    // One comparison after the loop is enough: a write by any of the refused entries would show
    // here.
    EXPECT_EQ(hash(), antes);
}

TEST_P(CambioDeClave, ClaveActualErradaNoCambiaNada)
{
    const QString antes = hash();
    // "Vieja" is well formed and passes the entry checks, so the refusal comes from comparing it
    // with the stored hash. Being a prefix of "Vieja1" does not help it.
    const ResultadoCambioClave r = CambiarClave(db(), operador,
                                                {QStringLiteral("OPER1"), QStringLiteral("Vieja"),
                                                 QStringLiteral("Nueva1"), QStringLiteral("Nueva1")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje.texto, QStringLiteral("Clave de Usuario No Valida."));
    EXPECT_EQ(r.mensaje.titulo, QStringLiteral("Acceso"));
    EXPECT_EQ(r.foco, QStringLiteral("txtClaveAct"));
    EXPECT_EQ(hash(), antes);
}

TEST_P(CambioDeClave, LaNuevaClaveReemplazaLaAnterior)
{
    // The blanks before the current password and after the new one must not matter: " Vieja1"
    // opens the change, and "Nueva1 " agrees with the confirmation "Nueva1".
    const ResultadoCambioClave r = CambiarClave(db(), operador,
                                                {QStringLiteral("OPER1"), QStringLiteral(" Vieja1"),
                                                 QStringLiteral("Nueva1 "), QStringLiteral("Nueva1")});
    ASSERT_TRUE(r.ok) << r.mensaje.texto.toStdString();
    EXPECT_EQ(r.mensaje.texto, QStringLiteral("Clave Modificada Correctamente. !"));
    // The hash is tested through VerificarClave with the trimmed text, which shows that the blank
    // of "Nueva1 " was not hashed along with it.
    EXPECT_TRUE(VerificarClave(QStringLiteral("Nueva1"), hash()));
    EXPECT_FALSE(VerificarClave(QStringLiteral("Vieja1"), hash()));

    // With the row gone the entry still names the logged-in operator and passes the form checks,
    // so the missing user is found only when the table is read.
    db().ejecutar(QStringLiteral("DELETE FROM Usuario"));
    const ResultadoCambioClave sin = CambiarClave(db(), operador,
                                                  {QStringLiteral("OPER1"), QStringLiteral("Nueva1"),
                                                   QStringLiteral("Otra1"), QStringLiteral("Otra1")});
    EXPECT_EQ(sin.mensaje.texto, QStringLiteral("Usuario No Registrado."));
}

NORVANE_EN_AMBOS_MOTORES(CambioDeClave);
