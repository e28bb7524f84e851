// Disposal of an RSA key's numbers.
#include "mox/rsa.h"
#include "mox/ut.h"
#include "mpa/mpa.h"

void rsa_dispose_key(rsa_key* key)
{
    if (!key) {
        ut_diag(UT_HERE, 0, UT_SEV_RECOVER, "rsa_dispose_key() called with null key pointer");
        return;
    }
    // Each numeric field is freed and set to null, so no pointer in the key is left dangling after
    // disposal.
    mpm_arc** all[]
        = { &key->n, &key->exp, &key->p, &key->q, &key->dp, &key->dq, &key->qinv, &key->d, &key->e };
    for (mpm_arc** a : all) {
        mpm_arc_free(*a);
        *a = nullptr;
    }
    mpa_mont_free(key->mont);
    key->mont = nullptr;
}

// The contents are freed first, then the key's own block.
void rsa_free_key(rsa_key* key)
{
    if (!key)
        return;
    rsa_dispose_key(key);
    ut_free(UT_HERE, key);
}
