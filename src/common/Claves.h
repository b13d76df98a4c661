#pragma once

#include <QString>

namespace norvane {

// Operator passwords are kept as salted Argon2id hashes (libsodium's
// crypto_pwhash_str format), never as the password itself.

// A new hash of the password, for Passw_Usuario. Empty only when the
// hashing library cannot run (out of memory).
QString CodificarClave(const QString &clave);

// True when the password matches the stored hash. The whole hash is
// verified; anything that is not a hash of ours never matches.
bool VerificarClave(const QString &clave, const QString &almacenada);

// Passwords hold at most this many characters: the offices' stored hashes
// were made from passwords cut to it. A longer one is refused, never cut.
constexpr int kLargoMaximoClave = 8;
// What the password boxes say of their limit.
inline const QString kPistaLargoClave = QStringLiteral("Máximo 8 caracteres");
// The refusal of a password of `largo` characters; `campo` names it
// ("La contraseña", "La nueva clave"...).
QString MensajeClaveLarga(const QString &campo, qsizetype largo);

} // namespace norvane
