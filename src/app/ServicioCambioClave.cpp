/*
 * Changes the logged-in operator's own password. The entries are checked first without the
 * database, then the current password is verified against the stored one, and only then is the new
 * one hashed and written. Each refusal returns at once with a message and, where one box is to
 * blame, the box to focus, so the stored password is untouched until the last step.
 */
#include "app/ServicioCambioClave.h"

#include "common/Claves.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

namespace norvane {

ResultadoCambioClave CambiarClave(const Database &db, const Operador &operador, const EntradaCambioClave &e)
{
    // foco stays empty when no box can put the problem right, as with a database error.
    auto refusar = [](const QString &titulo, const QString &texto, const QString &foco = {}) {
        return ResultadoCambioClave{false, Mensaje{Icono::Critico, titulo, texto}, foco};
    };
    const QString atencion = QStringLiteral("Atención");
    // Everything is compared, verified and hashed without outer blanks, so a password of blanks
    // alone counts as missing.
    const QString usuario = e.usuario.trimmed();
    const QString actual = e.actual.trimmed();
    const QString nueva = e.nueva.trimmed();
    const QString confirmacion = e.confirmacion.trimmed();

    if (actual.isEmpty())
        return refusar(atencion, QStringLiteral("Ingrese la Clave Actual"), QStringLiteral("txtClaveAct"));
    if (nueva.isEmpty())
        return refusar(atencion, QStringLiteral("Ingrese la Nueva Clave "), QStringLiteral("txtClaveNva"));
    if (confirmacion.isEmpty())
        return refusar(atencion, QStringLiteral("Ingrese la Confirmación de la Nueva Clave"),
                       QStringLiteral("txtClaveConf"));
    // The boxes take any length; a longer password is refused, not cut.
    const struct
    {
        // Refers to the caller's entry instead of copying it; the array does not outlive this
        // call.
        const QString &texto;
        const char *campo;
        const char *caja;
    } largos[] = {{e.actual, "La clave actual", "txtClaveAct"},
                  {e.nueva, "La nueva clave", "txtClaveNva"},
                  {e.confirmacion, "La confirmación de la nueva clave", "txtClaveConf"}};
    for (const auto &l : largos)
        if (l.texto.size() > kLargoMaximoClave)
            return refusar(atencion, MensajeClaveLarga(QString::fromUtf8(l.campo), l.texto.size()),
                           QString::fromLatin1(l.caja));
    // Keeps an operator from changing someone else's password, even one he knows. The comparison
    // heeds case.
    if (usuario != operador.CodUsuarioActual.trimmed())
        return refusar(atencion,
                       QStringLiteral("No se puede Modificar la Clave de un Usuario que no esta Activo."),
                       QStringLiteral("txtUsuario"));
    if (confirmacion != nueva)
        return refusar(
            atencion,
            QStringLiteral("La Confirmación de la Nueva Clave No coincide. Por Favor intente Nuevamente."),
            QStringLiteral("txtClaveConf"));
    if (actual == nueva)
        return refusar(
            atencion,
            QStringLiteral(
                "La Nueva Clave debe ser Diferente a la Clave Actual. Por Favor intente Nuevamente."),
            QStringLiteral("txtClaveNva"));

    try {
        const QVariant almacenada =
            db.escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario WHERE Cod_Usuario = ?"), {usuario},
                       "cambio de clave");
        // An invalid value means that no row has this user.
        if (!almacenada.isValid())
            return refusar(QStringLiteral("Acceso"), QStringLiteral("Usuario No Registrado."));
        // Being logged in is not enough: the current password must be given again and match.
        if (!VerificarClave(actual, almacenada.toString()))
            return refusar(QStringLiteral("Acceso"), QStringLiteral("Clave de Usuario No Valida."),
                           QStringLiteral("txtClaveAct"));

        const QString hash = CodificarClave(nueva);
        // An empty result means the hashing failed; storing it would replace the password with
        // nothing.
        if (hash.isEmpty())
            return refusar(QStringLiteral("Cambio de Clave"),
                           QStringLiteral("No se pudo cifrar la nueva clave."));
        db.ejecutar(QStringLiteral("UPDATE Usuario SET Passw_Usuario = ? WHERE Cod_Usuario = ?"),
                    {hash, usuario}, "cambio de clave");
    } catch (const DbError &err) {
        // Covers both the read and the update, so a database failure reaches the operator as a
        // refusal and not as an exception.
        return refusar(QStringLiteral("Cambio de Clave"), err.mensaje());
    }
    return ResultadoCambioClave{true,
                                Mensaje{Icono::Informacion, QStringLiteral("Cambio de Clave"),
                                        QStringLiteral("Clave Modificada Correctamente. !")},
                                {}};
}

} // namespace norvane
