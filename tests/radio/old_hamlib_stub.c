/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A hamlib older than the host needs, for tests: a library named as hamlib's, with some of its
 * functions but not all the host calls (rigerror2 and rig_set_cache_timeout_ms came with 4.5).
 * Anything called answers that it failed. */
#include <stddef.h>

void* rig_init(int model)
{
    (void)model;
    return NULL;
}

int rig_open(void* rig)
{
    (void)rig;
    return -1;
}

int rig_close(void* rig)
{
    (void)rig;
    return -1;
}

int rig_cleanup(void* rig)
{
    (void)rig;
    return -1;
}

void rig_set_debug(int level)
{
    (void)level;
}
