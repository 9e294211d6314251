/* A module that only carries resources. */
int zvres_resource_only;
