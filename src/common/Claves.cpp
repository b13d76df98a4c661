/*
 * Turns passwords into salted hash text and checks them against it through libsodium, initialising
 * the library first and working on the password's UTF-8 bytes both ways.
 */
#include "common/Claves.h"

#include <sodium.h>

namespace norvane {

namespace {
bool iniciarSodium()
{
    // Runs once per process, so a failure is remembered; sodium_init gives 1 when already
    // initialised, which also counts as success.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString CodificarClave(const QString &clave)
{
    if (!iniciarSodium())
        return {};
    const QByteArray bytes = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool VerificarClave(const QString &clave, const QString &almacenada)
{
    if (!iniciarSodium())
        return false;
    const QByteArray hash = almacenada.trimmed().toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a valid hash text is at least one byte
    // shorter.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || !hash.startsWith("$argon2id$"))
        return false;
    const QByteArray bytes = clave.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
           == 0;
}

QString MensajeClaveLarga(const QString &campo, qsizetype largo)
{
    // The first arg fills both %1 marks; campo is joined afterwards, so a percent sign in it stays
    // untouched.
    return campo + QStringLiteral(" admite máximo %1 caracteres y la digitada tiene %2. Digite una de %1 caracteres o menos.")
                       .arg(kLargoMaximoClave)
                       .arg(largo);
}

} // namespace norvane
