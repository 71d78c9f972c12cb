/* A host that registers its own semaphores, then converts from several threads at once.
 *
 * The library keeps each semaphore in a 32-bit word, so a 64-bit host cannot store a pointer
 * to its mutex there: it keeps the mutexes in a table of its own and stores the index. The
 * registration must come before the library's first lock (the first handle request, cache
 * clear or message file open); a host that registers nothing gets the library's own
 * mutexes. */
#include <pthread.h>
#include <stdio.h>

#include "talvekuni.h"

/* The library makes four semaphores. */
#define SEMAPHORE_CAPACITY 4
static pthread_mutex_t semaphores[SEMAPHORE_CAPACITY];
static int32_t semaphores_made = 0; /* create runs in the registering thread only */

static int32_t TVU_CALL create_semaphore(int32_t *word) {
  if (semaphores_made == SEMAPHORE_CAPACITY) return 0;
  if (pthread_mutex_init(&semaphores[semaphores_made], NULL) != 0) return 0;
  *word = semaphores_made++; /* the index, not the pointer */
  return 1;
}
static int32_t TVU_CALL destroy_semaphore(int32_t word) {
  return pthread_mutex_destroy(&semaphores[word]) == 0;
}
static int32_t TVU_CALL lock_semaphore(int32_t word) {
  return pthread_mutex_lock(&semaphores[word]) == 0;
}
static int32_t TVU_CALL unlock_semaphore(int32_t word) {
  return pthread_mutex_unlock(&semaphores[word]) == 0;
}
/* Required at registration, never called. */
static int32_t TVU_CALL unused_routine(int32_t word) { return word >= 0; }

/* Each thread gets its own handle; the loaded Shift-JIS table is shared through the cache. */
static void *convert_in_thread(void *result) {
  uniconv_Handle *handle = NULL;
  unichar text[8];
  int32_t count = 0;
  int32_t *outcome = result;
  *outcome = uniconv_HandleGet(6, &handle);
  if (*outcome != UNIRC_OK) return NULL;
  *outcome = uniconv_unistrFromS(handle, text, 8, "\x93\x8c\x8b\x9e", &count);
  if (*outcome == UNIRC_OK && text[0] != 0x6771) *outcome = UNIRC_CVT_BAD_INPUT;
  uniconv_HandleFree(handle);
  return NULL;
}

int main(void) {
  pthread_t threads[8];
  int32_t outcomes[8];
  int failed = 0;
  if (unisem_RegisterCallbacks(create_semaphore, destroy_semaphore, lock_semaphore, unused_routine,
                               unlock_semaphore) != 1) {
    printf("the registration was refused\n");
    return 1;
  }
  for (int i = 0; i < 8; ++i) pthread_create(&threads[i], NULL, convert_in_thread, &outcomes[i]);
  for (int i = 0; i < 8; ++i) {
    pthread_join(threads[i], NULL);
    if (outcomes[i] != UNIRC_OK) {
      printf("thread %d: result %d (is TALVEK set?)\n", i, (int)outcomes[i]);
      failed = 1;
    }
  }
  uniconv_CvtCacheClear();
  unisem_Cleanup(); /* after it every lock fails: the end of the library's use */
  if (!failed) printf("8 threads converted through %d host semaphores\n", (int)semaphores_made);
  return failed;
}
