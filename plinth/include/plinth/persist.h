#pragma once
// The persist server keeps every named object that plinth creates alive until
// some process condemns and closes it. It runs as the program plinth_o, started
// on the first named Create; PLINTH_NAMESPACE gives each namespace its own server.
// It serves every user of the machine and holds only so many objects for each
// (an object already held counts once): each user who comes is sure of a share
// (an eighth of the descriptors beside those kept for its connections) while
// the server can still hold one; a user may grow past its share only while
// four shares for users still to come and what the present users still lack
// of theirs stay free; nobody gets more than 8192. Past that, the Create
// functions fail with errno EDQUOT and SysPersistHoldRefusal tells the bound.
// Every object belongs to the user whose process created it: no other user
// may remove or replace it while anybody holds it. When the server stops, the
// names of the objects that nobody else holds go where the server may remove
// them (its own user's; every user's when it runs as root or with CAP_FOWNER).
// A name left held by nobody, whatever became of the server, never keeps any
// user from creating its key again.
#include <stdint.h>

#include "plinth/export.h"

// Kinds in a query reply (reader/writer locks are listed once, by their
// resource semaphore).
enum { PERSIST_KIND_SHMEM = 0, PERSIST_KIND_RESLOCK = 1, PERSIST_KIND_EVENT = 2, PERSIST_KIND_MUTEX = 3 };

typedef struct PersistHeldObject {
    int32_t key;
    int32_t kind;
} PersistHeldObject;

// Runs the server in the calling thread until a stop request arrives. Returns
// 183 at once when a server of this namespace already runs, 0 after a stop,
// another nonzero value when the server could not be set up.
PLINTH_API int SysRunPersistServer(void);
// Lists the held objects: shared memory first, then reader/writer locks, events
// and mutexes, newest first within each. Fills at most capacity entries and sets
// *count to the number held. 1 when the server answered, 0 otherwise.
PLINTH_API int SysQueryPersistServer(PersistHeldObject* objects, int capacity, int* count);
// After a Create in this thread failed with errno EDQUOT: the most objects the
// persist server would then hold for the calling user, and how many
// descriptors the server may open. 1 when this thread's last hold was refused
// for that reason (the outputs are then set), 0 otherwise.
PLINTH_API int SysPersistHoldRefusal(int* most_for_user, int* server_descriptors);
// Asks the server to let go of everything it holds and exit; returns once it no
// longer accepts requests. 1 when it stopped, 0 when none runs, -1 with errno
// EPERM when the server belongs to another user (only its own user and root
// may stop it; every user may create, hold and release objects through it).
PLINTH_API int SysStopPersistServer(void);
